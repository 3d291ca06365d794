/*
 * Passes the SDK's "new values" event on as a bare signal; whoever hears it pulls the values it
 * wants by key.
 */
#include "game/services/RemoteConfigManager.h"

#include "game/bridge/AndroidUtils.h"
#include "game/bridge/NativeCallBack.h"

void RemoteConfigManager::SingletonInit() {
    NativeCallBack::Route("onRemoteConfigReceived", this, &RemoteConfigManager::OnNativeRemoteConfigReceived);
}

// The event's argument is dropped, so a listener has to call GetRemoteConfig itself.
void RemoteConfigManager::OnNativeRemoteConfigReceived(const std::string&) { OnRemoteConfigReceived(); }

void RemoteConfigManager::OnRemoteConfigReceived() {
    // A copy: the callback may set a new one while it runs.
    if (auto callback = remoteReceivedCB) callback();
}

bool RemoteConfigManager::IsRemoteConfigReady() {
    // Zero and negative answers both read as not ready.
    return AndroidUtils::Instance()->CallStaticReturnInt("isRemoteConfigReady") > 0;
}

std::string RemoteConfigManager::GetRemoteConfig(const std::string& key) {
    return AndroidUtils::Instance()->CallStaticReturnStr("getRemoteConfig", {key});
}
