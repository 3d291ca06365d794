#pragma once
// Which game of the family is running. Selecting one sets the resource and scene prefixes and the
// game name every other part uses, and the advert interval. This application selects Mirelo first
// thing; the registry then only forwards a few economy questions to this game's managers.
#include "engine/core/SceneSingleton.h"
#include "game/player/AppName.h"
#include "game/player/PromCfg.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class AppsMan : public SceneSingleton<AppsMan> {
public:
    AppName currentAppName = static_cast<AppName>(0);   // not this game until the first selection
    int32_t currentPlayCount = 0;                        // selections since the last play-count report
    std::map<std::string, int32_t> adsIntervalMap;       // per game prefix; nothing fills it here
    std::vector<PromCfg> promCfgs;
    std::map<AppName, int32_t> playedCountMap;           // selections per game in this run
    bool crossOpened = false;
    bool inited = false;

    // Once per run: adverts, the analytics login event.
    void Init();
    void SelectApp(AppName appName);
    AppName GetCurrentName() const { return currentAppName; }
    std::string GetCurrentAppPrefix() const { return GetAppPrefix(currentAppName); }
    // "Mirelo" for this game; "" outside 0..20.
    static std::string GetAppPrefix(AppName appName);
    int GetAdsInterval(AppName appName) const;
    static int GetAdsDefaultInterval();
    static void LogAppAction(const std::string& actionName, AppName appName);
    // Reports the selections since the last report ("Common_PlayCount"); on going to the background.
    void FlushTrackLog();
    int GetDiamonds() const;
    int GetWatchAdsDiamonds() const { return IsMirelo() ? 50 : 0; }
    void CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool)> resultAction);
    // A promoted game other than `excludeAppName`: the least selected, then the highest priority,
    // drawn at random among equals; none when there is nothing to promote.
    std::optional<PromCfg> GetRandomPromCfg(AppName excludeAppName) const;
    bool IsCrossOpened() const { return crossOpened; }
    const std::vector<PromCfg>& GetAppConfigs() const { return promCfgs; }

    // This game is the selected one.
    bool IsMirelo() const { return currentAppName == AppName_Mirelo; }

private:
    static void SetAdInterval(int interval);
};
