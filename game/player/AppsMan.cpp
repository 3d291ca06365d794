/*
 * Holds the current game selection and passes it on to the shared prefixes, the advert interval
 * and analytics. SelectApp is the centre: it changes the selection and keeps two counters, one per
 * game for choosing promotions and one that FlushTrackLog reports and resets. The economy
 * questions are answered only while Mirelo is selected.
 */
#include "game/player/AppsMan.h"

#include "engine/platform/Log.h"
#include "game/config/AppConstant.h"
#include "game/config/Constant.h"
#include "engine/core/Seam.h"
#include "game/player/RewardedVideo.h"
#include "game/player/PlayerMan.h"
#include "game/frame/AudioPlayer.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyseManager.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Short names of the family's games by AppName; only Mirelo runs in this application.
constexpr std::array<const char*, 21> kPrefixes = {
    "Game00", "Game01", "Game02", "Game03", "Game04", "Game05", "Game06", "Game07", "Game08", "Game09", "Game10",
    "Game11", "Game12", "Game13", "Game14", "Game15", "Game16", "Game17", "Game18", "Game19", "Mirelo"};

}  // namespace

void AppsMan::Init() {
    if (inited) return;
    inited = true;
    AdsManager::Instance()->Init(AppConstant::DefaultAdsInterval);
    AnalyseManager::Instance()->TrackLoginEvent();
    Log::Debug("RequestServerCfg");
}

// The range check also covers AppName_None: -1 gives "", 20 gives "Mirelo".
std::string AppsMan::GetAppPrefix(AppName appName) {
    const int index = static_cast<int>(appName);
    return index >= 0 && index < static_cast<int>(kPrefixes.size()) ? kPrefixes[index] : "";
}

void AppsMan::SetAdInterval(int interval) {
    AdsManager::Instance()->SetAdInterval(interval);
}

void AppsMan::SelectApp(AppName appName) {
    AudioPlayer* audio = AudioPlayer::Instance();
    if (audio->IsMusicPlaying()) audio->StopMusics();
    currentAppName = appName;
    // Deselecting empties the prefixes, takes Mirelo's advert interval and returns before the
    // counters, so it is neither counted nor tracked.
    if (appName == AppName_None) {
        AppConstant::GamePrefix = "";
        AppConstant::ScenePrefix = "";
        AppConstant::CurrentGameName = "None";
        SetAdInterval(GetAdsInterval(AppName_Mirelo));
        return;
    }
    // Selecting the same game again counts again.
    playedCountMap[appName] += 1;
    const std::string prefix = GetAppPrefix(appName);
    // For Mirelo these become "Mirelo/" and "Mirelo_".
    AppConstant::GamePrefix = prefix + "/";
    AppConstant::ScenePrefix = prefix + "_";
    AppConstant::CurrentGameName = prefix;
    SetAdInterval(GetAdsInterval(appName));
    currentPlayCount += 1;
    AnalyseManager::Instance()->TrackEvent("Common_EnterGame", {{"name", prefix}});
}

// Looked up by prefix, not by number; a game without an entry gets the default interval.
int AppsMan::GetAdsInterval(AppName appName) const {
    auto it = adsIntervalMap.find(GetAppPrefix(appName));
    return it == adsIntervalMap.end() ? AppConstant::DefaultAdsInterval : it->second;
}

int AppsMan::GetAdsDefaultInterval() { return AppConstant::DefaultAdsInterval; }

void AppsMan::LogAppAction(const std::string& actionName, AppName appName) {
    AnalyseManager::Instance()->TrackEvent(actionName, {{"name", GetAppPrefix(appName)}});
}

// With no selection since the last report no event is sent, so repeated calls do not report zeros.
void AppsMan::FlushTrackLog() {
    if (currentPlayCount == 0) return;
    AnalyseManager::Instance()->TrackEvent("Common_PlayCount", {{"count", std::to_string(currentPlayCount)}});
    currentPlayCount = 0;
}

int AppsMan::GetDiamonds() const { return IsMirelo() ? PlayerMan::Instance()->GetDiamonds() : 0; }

// `resultAction` is dropped without being called when another game is selected or no RewardedVideo
// is registered, so callers must not wait for it.
void AppsMan::CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool)> resultAction) {
    if (!IsMirelo()) return;
    if (RewardedVideo* video = Seam<RewardedVideo>::Get())
        video->CheckAndShowRewardVideo(rewardName, std::move(resultAction));
    else
        Log::Info("reward video not available:" + rewardName);
}

// Three passes narrow the choice. With selection counts 2, 1, 1, 1 and priorities 9, 3, 7, 7, the
// fewest is 1, the highest priority among those is 7, and one of the last two is drawn.
std::optional<PromCfg> AppsMan::GetRandomPromCfg(AppName excludeAppName) const {
    auto played = [this](AppName name) {
        auto it = playedCountMap.find(name);
        return it == playedCountMap.end() ? 0 : it->second;
    };
    int fewest = 10000;
    for (const PromCfg& cfg : promCfgs)
        if (cfg.name != excludeAppName) fewest = std::min(fewest, played(cfg.name));
    int highest = std::numeric_limits<int>::min();
    for (const PromCfg& cfg : promCfgs)
        if (cfg.name != excludeAppName && played(cfg.name) == fewest) highest = std::max(highest, cfg.priority);
    // Points into promCfgs to avoid copies; only the drawn entry is copied on return.
    std::vector<const PromCfg*> best;
    for (const PromCfg& cfg : promCfgs)
        if (cfg.name != excludeAppName && played(cfg.name) == fewest && cfg.priority == highest) best.push_back(&cfg);
    if (best.empty()) return std::nullopt;
    return *best[Constant::DefaultRandom()(0, static_cast<int>(best.size()) - 1)];
}
