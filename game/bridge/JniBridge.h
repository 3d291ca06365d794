#pragma once
// The phone's SDK over JNI: every call is a static method of the SDK's Java class, whose JNI
// signature follows from the arguments (String, int) and the kind of result (none, String, int):
//
//   CallStatic("scheduleNotification", {3600, text, title, 1})   // (ILjava/lang/String;Ljava/lang/String;I)V
//
// The class is opened once, on first use, and its native method "nativeCallback" is registered
// then: the SDK's answers, from any Java thread, are queued for "NativeCallBack" and delivered on
// the main thread in its next frame. A missing class or method, or a Java exception, is a logged
// failure naming the method; the call answers no or "" and no exception is left pending.
#include "game/bridge/NativeBridge.h"

#include <jni.h>

#include <map>
#include <memory>
#include <string>

class JniBridge : public NativeBridge {
public:
    // The SDK's class in JNI's form.
    static constexpr const char* kClassPath = "com/velbrook/linkkit/LinkKitJNIBridge";
    // The settings of the desktop try-out (--bridge jni): where the Java classes are and which SDK
    // class the bridge class gets installed (a LinkKitSdk with a public constructor).
    static constexpr const char* kClassPathSetting = "jni_classpath";
    static constexpr const char* kSdkSetting = "jni_sdk";

    explicit JniBridge(JavaVM* vm, std::string classPath = kClassPath);
    ~JniBridge() override;
    JniBridge(const JniBridge&) = delete;
    JniBridge& operator=(const JniBridge&) = delete;

    // The bridge over the process's Java VM: on a phone the app's own, on a desktop one started
    // here from the settings above (with the SDK they name installed). nullptr with `error` when
    // there is no VM or the SDK's class cannot be opened.
    static std::unique_ptr<JniBridge> Start(std::string& error);

    void CallStatic(const std::string& method, const BridgeArgs& args) override;
    std::string CallStaticReturnStr(const std::string& method, const BridgeArgs& args) override;
    int CallStaticReturnInt(const std::string& method, const BridgeArgs& args) override;
    std::string Name() const override { return "jni"; }

    // CallStatic that tells whether the call went through (false: logged).
    bool TryCallStatic(const std::string& method, const BridgeArgs& args);
    // Opens the class now; false (logged) when it cannot be found.
    bool Open();

    // The JNI signature of a call: `result` is 'V', 'I' or 's' (a String).
    static std::string Signature(const BridgeArgs& args, char result);
    // UTF-8 to a Java string and back, through UTF-16 (JNI's "modified UTF-8" would break text
    // outside the basic plane). Broken UTF-8 and lone surrogates become U+FFFD.
    static jstring ToJava(JNIEnv* env, const std::string& text);
    static std::string FromJava(JNIEnv* env, jstring text);
    // The calling thread's environment, attaching the thread when needed (it is detached again
    // when the thread ends). nullptr when the VM refuses.
    static JNIEnv* EnvFor(JavaVM* vm);
    // Clears a pending Java exception; false and a log line naming `method` when there was one.
    static bool NoException(JNIEnv* env, const std::string& method);

    JavaVM* Vm() const { return vm_; }

private:
    // Runs `call(env, class, method id, arguments)` inside a local frame; false when it could not.
    template <class Call>
    bool Invoke(const std::string& method, const BridgeArgs& args, char result, Call&& call);
    jclass OpenClass(JNIEnv* env);

    JavaVM* vm_;
    std::string classPath_;
    jclass class_ = nullptr;       // a global reference once opened
    bool openFailed_ = false;      // logged once; later calls answer no at once
    std::map<std::string, jmethodID> methods_;   // by name + signature
};
