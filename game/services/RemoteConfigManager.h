#pragma once
// Remote configuration values from the SDK ("lv": the player's level test group).
//
//   RemoteConfigManager::Instance()->SetRemoteConfigReceivedCallback([] { GameMan::Instance()->FlushGroup(); });
//   if (RemoteConfigManager::Instance()->IsRemoteConfigReady()) group = RemoteConfigManager::Instance()->GetRemoteConfig("lv");
#include "engine/core/SceneSingleton.h"

#include <functional>
#include <string>

class RemoteConfigManager : public SceneSingleton<RemoteConfigManager> {
public:
    // Called whenever the SDK reports new values; absent until set.
    std::function<void()> remoteReceivedCB;

    void SingletonInit() override;

    void SetRemoteConfigReceivedCallback(std::function<void()> callback) { remoteReceivedCB = std::move(callback); }
    void OnRemoteConfigReceived();
    bool IsRemoteConfigReady();
    // "" when the key is not set (or there is no SDK).
    std::string GetRemoteConfig(const std::string& key);

private:
    void OnNativeRemoteConfigReceived(const std::string& arg);
};
