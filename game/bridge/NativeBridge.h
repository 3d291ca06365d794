#pragma once
// The native SDK as the game sees it: static methods called by name with a few string or int
// arguments, three ways round (no result, a string, an int). AndroidUtils holds the one bridge in
// use; the SDK answers through the "NativeCallBack" node (NativeCallBack::Deliver / Post).
//
// Implementations: NoSdkBridge (no SDK at all), DesktopSdk (the desktop stand-in), ScriptedBridge
// (tests and replays), JniBridge (the phone's SDK through JNI; the only bridge of the phone build).
#include <limits>
#include <string>
#include <variant>
#include <vector>

using BridgeArg = std::variant<std::string, int>;
using BridgeArgs = std::vector<BridgeArg>;

class NativeBridge {
public:
    virtual ~NativeBridge() = default;

    virtual void CallStatic(const std::string& method, const BridgeArgs& args) = 0;
    virtual std::string CallStaticReturnStr(const std::string& method, const BridgeArgs& args) = 0;
    virtual int CallStaticReturnInt(const std::string& method, const BridgeArgs& args) = 0;

    // Once per frame on the main thread, for bridges with work of their own (timers, first-frame news).
    // The base one marks the bridge as having none, so it never keeps a still screen awake.
    virtual void Update() { frameWork_ = false; }
    // Seconds until the bridge's Update next has work (0: the next frame): as for components, a
    // bridge that overrides Update needs every frame unless it says otherwise here.
    virtual double SecondsUntilDue() const { return frameWork_ ? 0 : std::numeric_limits<double>::infinity(); }
    // True while the bridge shows a full-screen advert inside the game's own window (the desktop
    // stand-in); a phone's SDK shows adverts in an activity of its own, which takes the back key.
    virtual bool AdvertOnScreen() const { return false; }
    // The name given with --bridge ("desktop", "none", "scripted").
    virtual std::string Name() const = 0;

    // Helpers for implementations: the index-th argument as text or number ("" / 0 when absent).
    static std::string ArgText(const BridgeArgs& args, size_t index);
    static int ArgInt(const BridgeArgs& args, size_t index);

private:
    bool frameWork_ = true;
};
