/*
 * Carries the game's calls to static methods of one Java class, and that class's answers back.
 * Start gets a VM, installs an SDK class by name where one is set (desktop only), and opens the
 * bridge class. Each call then goes through Invoke, which attaches the thread if needed, looks up
 * the method by name and signature, converts the arguments and turns a Java exception into a log
 * line. Answers arrive in NativeCallback, possibly on another thread, and are queued through
 * NativeCallBack. The class reference and the method ids are shared by all calls of a bridge.
 */
#include "game/bridge/JniBridge.h"

#include "engine/platform/Log.h"
#include "engine/render/Utf8.h"
#include "game/bridge/NativeCallBack.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#else
#include "engine/platform/Settings.h"
#include "game/bridge/EmbeddedJvm.h"
#endif

#include <vector>

namespace {

// The Java side's way back: queued for the main thread, whichever thread calls.
void JNICALL NativeCallback(JNIEnv* env, jclass, jstring name, jstring arg) {
    // The Java strings are local references that end with this call, so both are converted here,
    // before queueing.
    NativeCallBack::Post(JniBridge::FromJava(env, name), JniBridge::FromJava(env, arg));
}

// Detaches a thread the bridge attached, when that thread ends.
struct AttachedThread {
    // Null until EnvFor attaches the thread, so a thread Java attached itself is never detached
    // from here.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

// Expects no pending exception, since it calls into Java itself. toString can throw as well; a
// fixed text then stands in for the message, and that second exception is cleared.
std::string Describe(JNIEnv* env, jthrowable thrown) {
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = type ? env->GetMethodID(type, "toString", "()Ljava/lang/String;") : nullptr;
    jobject text = toString ? env->CallObjectMethod(thrown, toString) : nullptr;
    std::string out = env->ExceptionCheck() ? "an exception" : JniBridge::FromJava(env, static_cast<jstring>(text));
    env->ExceptionClear();
    if (text) env->DeleteLocalRef(text);
    if (type) env->DeleteLocalRef(type);
    return out;
}

}  // namespace

JniBridge::JniBridge(JavaVM* vm, std::string classPath) : vm_(vm), classPath_(std::move(classPath)) {}

// A bridge that never opened its class has nothing to release. A global reference may be deleted
// from any attached thread.
JniBridge::~JniBridge() {
    if (!class_) return;
    if (JNIEnv* env = EnvFor(vm_)) env->DeleteGlobalRef(class_);
}

std::unique_ptr<JniBridge> JniBridge::Start(std::string& error) {
    JavaVM* vm = nullptr;
#ifdef __ANDROID__
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env || env->GetJavaVM(&vm) != JNI_OK) {
        error = "no Java VM in this app";
        return nullptr;
    }
    auto bridge = std::make_unique<JniBridge>(vm);
#else
    std::string classPath = Settings::Get(kClassPathSetting);
#ifdef MIRELO_JNI_DEV_CLASSPATH
    if (classPath.empty()) classPath = MIRELO_JNI_DEV_CLASSPATH;
#endif
    if (classPath.empty()) {
        error = "the JNI bridge needs the SDK's Java classes: set jni_classpath (or MIRELO_JNI_CLASSPATH)";
        return nullptr;
    }
    vm = EmbeddedJvm::Get(classPath, error);
    if (!vm) return nullptr;
    auto bridge = std::make_unique<JniBridge>(vm);
    std::string sdk = Settings::Get(kSdkSetting);
#ifdef MIRELO_JNI_DEV_SDK
    if (sdk.empty()) sdk = MIRELO_JNI_DEV_SDK;
#endif
    // The SDK must be installed before the game makes its first call. This call already opens the
    // bridge class through Invoke, so the Open below then finds the work done.
    if (!sdk.empty() && !bridge->TryCallStatic("installByName", {sdk})) {
        error = "cannot install the SDK class " + sdk + " from " + classPath + " (see the log)";
        return nullptr;
    }
#endif
    if (!bridge->Open()) {
        error = std::string("the SDK's class ") + kClassPath + " cannot be opened (see the log)";
        return nullptr;
    }
    return bridge;
}

// An env belongs to one thread, so it is fetched for each call and never stored. A thread unknown
// to the VM is attached; any other failure, such as an unsupported JNI version, gives null.
JNIEnv* JniBridge::EnvFor(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) return nullptr;
#ifdef __ANDROID__
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
    // Reached only on threads attached just above. The thread-local's destructor detaches at
    // thread end, as the VM requires of attached threads.
    thread_local AttachedThread attached;
    attached.vm = vm;
    return env;
}

bool JniBridge::NoException(JNIEnv* env, const std::string& method) {
    if (!env->ExceptionCheck()) return true;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before describing it, because most JNI functions must not be called while an
    // exception is pending.
    env->ExceptionClear();
    Log::Warning("JniBridge " + method + " failed: " + Describe(env, thrown));
    env->DeleteLocalRef(thrown);
    return false;
}

// Builds the JNI descriptor from the types held in the arguments. The result is 's' for a string
// or else the JNI letter itself: two strings with 'V' give
// (Ljava/lang/String;Ljava/lang/String;)V, and no arguments with 'I' give ()I.
std::string JniBridge::Signature(const BridgeArgs& args, char result) {
    std::string sig = "(";
    for (const BridgeArg& a : args) sig += std::holds_alternative<int>(a) ? "I" : "Ljava/lang/String;";
    sig += ")";
    sig += result == 's' ? std::string("Ljava/lang/String;") : std::string(1, result);
    return sig;
}

// Goes through UTF-16 because JNI's NewStringUTF expects modified UTF-8, which writes characters
// above U+FFFF differently.
jstring JniBridge::ToJava(JNIEnv* env, const std::string& text) {
    std::vector<jchar> units;
    units.reserve(text.size());
    for (char32_t cp : DecodeUtf8(text)) {
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;   // a surrogate written as UTF-8 is no character
        if (cp > 0xFFFF) {
            // U+1F600 leaves 0xF600 here; its upper bits 0x3D give 0xD83D and its lower ten bits
            // 0x200 give 0xDE00.
            cp -= 0x10000;
            units.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(cp));
        }
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

// The reverse of ToJava; a null string reads as "". A lone surrogate half becomes U+FFFD, so the
// output stays valid UTF-8.
std::string JniBridge::FromJava(JNIEnv* env, jstring text) {
    if (!text) return "";
    jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // The increment consumes the low half as well. D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200, which is U+1F600 again.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

bool JniBridge::Open() {
    JNIEnv* env = EnvFor(vm_);
    return env && OpenClass(env);
}

jclass JniBridge::OpenClass(JNIEnv* env) {
    // After a failed open class_ is still null, so callers get null without another search.
    if (class_ || openFailed_) return class_;
    jclass local = env->FindClass(classPath_.c_str());
    if (!local) {
        NoException(env, "FindClass " + classPath_);
        openFailed_ = true;   // logged once; every later call answers no at once
        return nullptr;
    }
    // FindClass returns a local reference, valid only on this thread and for a limited time. The
    // global one serves all threads and keeps the class loaded, which the cached method ids rely
    // on.
    class_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    // The way back, where the class declares it (a class without it only takes calls).
    const char* callbackSig = "(Ljava/lang/String;Ljava/lang/String;)V";
    if (!env->GetStaticMethodID(class_, "nativeCallback", callbackSig)) {
        // A missing method leaves NoSuchMethodError pending, which would upset the next JNI call.
        env->ExceptionClear();
        return class_;
    }
    JNINativeMethod natives[] = {{const_cast<char*>("nativeCallback"), const_cast<char*>(callbackSig),
                                  reinterpret_cast<void*>(&NativeCallback)}};
    if (env->RegisterNatives(class_, natives, 1) != JNI_OK) {
        NoException(env, "RegisterNatives nativeCallback");
        // The class stays open all the same: calls and their direct results still work, only the
        // callbacks are lost.
        Log::Warning("JniBridge: the SDK's answers cannot reach the game");
    }
    return class_;
}

// The shared path of all calls. The functor makes the typed JNI call and stores its own result; it
// runs only when the method was found and every argument converted. Returns true only if the
// method exists and nothing was thrown.
template <class Call>
bool JniBridge::Invoke(const std::string& method, const BridgeArgs& args, char result, Call&& call) {
    JNIEnv* env = EnvFor(vm_);
    if (!env) {
        Log::Warning("JniBridge " + method + " failed: this thread cannot reach the Java VM");
        return false;
    }
    jclass cls = OpenClass(env);
    if (!cls) return false;
    // Every local reference of the call goes with its frame.
    if (env->PushLocalFrame(static_cast<jint>(args.size()) + 4) != JNI_OK) {
        NoException(env, method);
        return false;
    }
    bool ok = false;
    const std::string sig = Signature(args, result);
    jmethodID id = nullptr;
    // The signature is part of the key, so overloads of one name with different arguments keep
    // separate ids. Only found methods are stored; a missing one is looked up again each time.
    if (auto it = methods_.find(method + sig); it != methods_.end()) {
        id = it->second;
    } else if ((id = env->GetStaticMethodID(cls, method.c_str(), sig.c_str()))) {
        methods_.emplace(method + sig, id);
    }
    if (id) {
        std::vector<jvalue> values(args.size());
        bool built = true;
        for (size_t i = 0; i < args.size() && built; ++i) {
            if (const int* n = std::get_if<int>(&args[i])) {
                values[i].i = *n;
            } else {
                values[i].l = ToJava(env, std::get<std::string>(args[i]));
                // A string that cannot be created ends the loop and skips the call; the exception
                // it left is reported below.
                built = values[i].l != nullptr;
            }
        }
        if (built) call(env, cls, id, values.data());
    }
    // Runs even when the call was skipped, since a failed lookup or conversion leaves its
    // exception pending. The next line covers a lookup that gave no id and no exception.
    ok = NoException(env, method + sig);
    if (!id && ok) Log::Warning("JniBridge " + method + sig + " failed: no such method");
    env->PopLocalFrame(nullptr);
    return ok && id;
}

bool JniBridge::TryCallStatic(const std::string& method, const BridgeArgs& args) {
    return Invoke(method, args, 'V', [](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
        env->CallStaticVoidMethodA(cls, id, values);
    });
}

// The interface has no way to report failure, so the result is dropped; the log still tells.
void JniBridge::CallStatic(const std::string& method, const BridgeArgs& args) { TryCallStatic(method, args); }

std::string JniBridge::CallStaticReturnStr(const std::string& method, const BridgeArgs& args) {
    std::string out;
    Invoke(method, args, 's', [&out](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
        auto text = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, values));
        // After an exception the returned value means nothing, so out stays "". The conversion has
        // to happen in here, before Invoke pops the frame that holds the Java string.
        if (!env->ExceptionCheck()) out = FromJava(env, text);
    });
    return out;
}

int JniBridge::CallStaticReturnInt(const std::string& method, const BridgeArgs& args) {
    int out = 0;
    Invoke(method, args, 'I', [&out](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
        jint value = env->CallStaticIntMethodA(cls, id, values);
        // A call that throws, or is never made, answers 0, which a caller cannot tell from a real
        // 0.
        if (!env->ExceptionCheck()) out = value;
    });
    return out;
}
