#pragma once
// The real game, headless, over the JNI bridge in a real Java VM: the bridge opens the SDK's Java
// class (the one the Android project ships) with the desktop double of the SDK installed, and the
// test steers and reads the double through its static methods.
//
// One VM per process (JNI allows no second one): CTest runs each case in a process of its own,
// and a run of the whole binary shares the VM between the cases.
#include "engine/platform/Log.h"
#include "game/bridge/JniBridge.h"
#include "tests/game/gameplay/SceneFixture.h"

#include <mutex>
#include <string>
#include <vector>

class JniGame : public SceneTest {
protected:
    static constexpr const char* kDouble = "com/velbrook/linkkit/testing/SdkDouble";

    JniGame() { bridge = "jni"; }

    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "the Java VM does not run under a sanitizer";
#endif
        logObserver_ = Log::AddObserver([this](LogLevel, const std::string& line) {
            std::lock_guard lock(logMutex_);
            logs_.push_back(line);
        });
        SceneTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(Jni(), nullptr);
        Steer("reset");
        TakeCalls();   // start-up's own calls
    }
    void TearDown() override {
        if (logObserver_) Log::RemoveObserver(logObserver_);
        SceneTest::TearDown();
    }

    static JniBridge* Jni() { return AndroidUtils::BridgeAs<JniBridge>(); }
    static JNIEnv* Env() { return JniBridge::EnvFor(Jni()->Vm()); }

    // Calls a static void method of the double with text arguments (ints where `sig` says so).
    static void Steer(const char* method, const BridgeArgs& args = {}) {
        JniBridge steering(Jni()->Vm(), kDouble);
        ASSERT_TRUE(steering.TryCallStatic(method, args)) << method;
    }
    // Sets what a query of the double answers from now on.
    static void Answer(const std::string& method, const std::string& value) { Steer("answer", {method, value}); }
    // Waits until the double's callback thread has sent everything asked of it so far.
    static void AwaitCallbacks() { Steer("awaitCallbacks"); }

    // The calls the double recorded since the last take, each {method, arguments...}.
    static std::vector<std::vector<std::string>> TakeCalls() {
        std::vector<std::vector<std::string>> out;
        JNIEnv* env = Env();
        jclass type = env->FindClass(kDouble);
        EXPECT_NE(type, nullptr);
        if (!type) return out;
        jmethodID take = env->GetStaticMethodID(type, "takeCalls", "()[[Ljava/lang/String;");
        auto calls = static_cast<jobjectArray>(env->CallStaticObjectMethod(type, take));
        EXPECT_TRUE(JniBridge::NoException(env, "takeCalls"));
        for (jsize i = 0; calls && i < env->GetArrayLength(calls); ++i) {
            auto call = static_cast<jobjectArray>(env->GetObjectArrayElement(calls, i));
            std::vector<std::string> parts;
            for (jsize k = 0; k < env->GetArrayLength(call); ++k) {
                auto part = static_cast<jstring>(env->GetObjectArrayElement(call, k));
                parts.push_back(JniBridge::FromJava(env, part));
                env->DeleteLocalRef(part);
            }
            env->DeleteLocalRef(call);
            out.push_back(std::move(parts));
        }
        if (calls) env->DeleteLocalRef(calls);
        env->DeleteLocalRef(type);
        return out;
    }

    // Log lines so far that contain `text`.
    int LogsWith(const std::string& text) {
        std::lock_guard lock(logMutex_);
        int n = 0;
        for (const std::string& line : logs_) n += line.find(text) != std::string::npos;
        return n;
    }

private:
    int logObserver_ = 0;
    std::mutex logMutex_;
    std::vector<std::string> logs_;
};
