#pragma once
// The one way into the native SDK. Which bridge answers is chosen once at start-up
// (--bridge desktop|none|scripted|jni; desktop by default, and jni, the only one, in the phone's
// build) and handed over with SetBridge:
//
//   AndroidUtils::SetBridge(AndroidUtils::MakeBridge("scripted"));
//   int ready = AndroidUtils::Instance()->CallStaticReturnInt("isRewardVideoReady");
//   AndroidUtils::Instance()->CallStatic("trackEvent", {"LevelWin", R"({"level":"3"})"});
#include "engine/core/SceneSingleton.h"
#include "game/bridge/NativeBridge.h"

#include <memory>
#include <string>
#include <string_view>

class AndroidUtils : public SceneSingleton<AndroidUtils> {
public:
    // The SDK's class on Android (what a JNI bridge opens).
    static constexpr const char* kBridgeClass = "com.velbrook.linkkit.LinkKitJNIBridge";

    // Sets the bridge in use: kept for the instance to open, or swapped in at once when it exists.
    static void SetBridge(std::unique_ptr<NativeBridge> bridge);
    // A name of BridgeNames(); nullptr (with the reason in `error`) for any other name or a JNI
    // bridge that cannot start.
    static std::unique_ptr<NativeBridge> MakeBridge(std::string_view name, std::string* error = nullptr);
    // "desktop, none, scripted or jni"; "jni" alone in the phone's build.
    static const char* BridgeNames();
    // The bridge in use, as its own type (nullptr when it is another kind).
    template <class B>
    static B* BridgeAs() {
        return dynamic_cast<B*>(Instance()->Bridge());
    }

    NativeBridge* Bridge() const { return bridge_.get(); }

    void CallStatic(const std::string& method, const BridgeArgs& args = {});
    std::string CallStaticReturnStr(const std::string& method, const BridgeArgs& args = {});
    int CallStaticReturnInt(const std::string& method, const BridgeArgs& args = {});

    // Opens the bridge chosen at start-up (the desktop stand-in when none was chosen).
    void SingletonInit() override;

protected:
    void Update() override;
    double SecondsUntilDue() const override;

private:
    static std::unique_ptr<NativeBridge>& Pending();
    std::unique_ptr<NativeBridge> bridge_;
};
