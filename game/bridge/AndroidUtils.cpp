/*
 * Forwards each SDK call, and the per-frame update, to the one bridge it owns. A bridge set before
 * the instance exists waits in a static slot, and SingletonInit takes it from there or makes the
 * platform's default. Once the instance exists, SetBridge replaces the bridge directly. MakeBridge
 * only builds a bridge; nothing is in use until it is passed to SetBridge.
 */
#include "game/bridge/AndroidUtils.h"

#include "engine/platform/Log.h"
#include "game/bridge/JniBridge.h"
#include "game/bridge/NoSdkBridge.h"
#ifndef MIRELO_ANDROID
#include "game/bridge/DesktopSdk.h"
#include "game/bridge/ScriptedBridge.h"
#endif

// A function-local static is built on first use, so a call during static initialisation works too.
std::unique_ptr<NativeBridge>& AndroidUtils::Pending() {
    static std::unique_ptr<NativeBridge> pending;
    return pending;
}

void AndroidUtils::SetBridge(std::unique_ptr<NativeBridge> bridge) {
    if (HasInstance()) {
        AndroidUtils* self = Instance();
        // A null bridge here means no SDK. Null set before the instance exists leaves the slot
        // empty instead, and SingletonInit then picks the platform's default.
        self->bridge_ = bridge ? std::move(bridge) : std::make_unique<NoSdkBridge>();
        Log::Info("AndroidUtils bridge:" + self->bridge_->Name());
        return;
    }
    Pending() = std::move(bridge);
}

std::unique_ptr<NativeBridge> AndroidUtils::MakeBridge(std::string_view name, std::string* error) {
    std::string why;
    std::unique_ptr<NativeBridge> bridge;
    if (name == "jni") {
        bridge = JniBridge::Start(why);
#ifndef MIRELO_ANDROID
    } else if (name == "desktop") {
        bridge = std::make_unique<DesktopSdk>();
    } else if (name == "none") {
        bridge = std::make_unique<NoSdkBridge>();
    } else if (name == "scripted") {
        bridge = std::make_unique<ScriptedBridge>();
#endif
    } else {
        why = "unknown bridge " + std::string(name) + " (" + BridgeNames() + ")";
    }
    // The reason is written only on failure; on success the caller's string keeps what it held.
    if (!bridge && error) *error = why;
    return bridge;
}

const char* AndroidUtils::BridgeNames() {
#ifdef MIRELO_ANDROID
    return "jni";
#else
    return "desktop, none, scripted or jni";
#endif
}

void AndroidUtils::SingletonInit() {
    // Moving empties the slot, so a later instance would get the default unless SetBridge ran
    // again.
    bridge_ = std::move(Pending());
#ifdef MIRELO_ANDROID
    if (!bridge_) bridge_ = std::make_unique<NoSdkBridge>();
#else
    if (!bridge_) bridge_ = std::make_unique<DesktopSdk>();
#endif
    Log::Info("AndroidUtils bridge:" + bridge_->Name());
}

void AndroidUtils::CallStatic(const std::string& method, const BridgeArgs& args) {
    // Without a bridge, calls do nothing and queries answer an empty string or 0.
    if (bridge_) bridge_->CallStatic(method, args);
}

std::string AndroidUtils::CallStaticReturnStr(const std::string& method, const BridgeArgs& args) {
    return bridge_ ? bridge_->CallStaticReturnStr(method, args) : std::string();
}

int AndroidUtils::CallStaticReturnInt(const std::string& method, const BridgeArgs& args) {
    return bridge_ ? bridge_->CallStaticReturnInt(method, args) : 0;
}

void AndroidUtils::Update() {
    if (bridge_) bridge_->Update();
}

double AndroidUtils::SecondsUntilDue() const { return bridge_ ? bridge_->SecondsUntilDue() : kNotDue; }
