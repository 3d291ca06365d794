#include "game/bridge/AndroidUtils.h"

#include "engine/platform/Log.h"
#include "game/bridge/DesktopSdk.h"
#include "game/bridge/NoSdkBridge.h"
#include "game/bridge/ScriptedBridge.h"

std::unique_ptr<NativeBridge>& AndroidUtils::Pending() {
    static std::unique_ptr<NativeBridge> pending;
    return pending;
}

void AndroidUtils::SetBridge(std::unique_ptr<NativeBridge> bridge) {
    if (HasInstance()) {
        AndroidUtils* self = Instance();
        self->bridge_ = bridge ? std::move(bridge) : std::make_unique<NoSdkBridge>();
        Log::Info("AndroidUtils bridge:" + self->bridge_->Name());
        return;
    }
    Pending() = std::move(bridge);
}

std::unique_ptr<NativeBridge> AndroidUtils::MakeBridge(std::string_view name) {
    if (name == "desktop") return std::make_unique<DesktopSdk>();
    if (name == "none") return std::make_unique<NoSdkBridge>();
    if (name == "scripted") return std::make_unique<ScriptedBridge>();
    return nullptr;
}

void AndroidUtils::SingletonInit() {
    bridge_ = std::move(Pending());
    if (!bridge_) bridge_ = std::make_unique<DesktopSdk>();
    Log::Info("AndroidUtils bridge:" + bridge_->Name());
}

void AndroidUtils::CallStatic(const std::string& method, const BridgeArgs& args) {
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
