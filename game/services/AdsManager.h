#pragma once
// Decides when the SDK's adverts are shown: banners at named placements, paced interstitials at
// places of the game flow, and rewarded videos the player asks for. Around full-screen adverts it
// pauses the game's audio and brings it back; advert outcomes go to analytics; the SDK's advert
// events go on to one listener (the store manager, which grants the rewards).
//
//   AdsManager::Instance()->Init(AppConstant::DefaultAdsInterval);
//   if (!AdsManager::Instance()->ShowInterstitial(AdsPlace_Pass, [this] { ShowWin(); })) ShowWin();
//   if (AdsManager::Instance()->IsRewardVideoReady()) AdsManager::Instance()->ShowRewardVideoAd("StoreMan");
//
// Pacing of interstitials: each place waits its interval (40 s by default) from the start of the run
// and from the start and the end of its last interstitial; none comes within 5 s of the start of
// any interstitial or of the end of a rewarded video, nor before a suppression window closes (10 s
// after every rewarded video, and around the social log-in).
#include "engine/core/SceneSingleton.h"
#include "game/services/AdsPlace.h"
#include "game/services/AnalyseManager.h"
#include "game/services/IAdListener.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

struct AdPlaceInfo {
    int interval = 0;            // ms between two interstitials of the place
    int64_t lastShowTime = 0;    // ms; the last start or end of one of the place
};

class AdsManager : public SceneSingleton<AdsManager> {
public:
    std::map<AdsPlace, AdPlaceInfo> adPlaceMap;
    int64_t disableInterstitialTime = 0;
    int64_t lastInterstitialTime = 0;
    int64_t lastRewardedTime = 0;
    AdsPlace currentPlace = AdsPlace_Pass;
    bool enabledInterstitialAd = true;
    std::function<void()> interstitialFinishAction;
    bool canResume = false;

    // Adds the experiment groups to the parameters of "WatchISSourceEnd" (the store manager sets it).
    std::function<void(TrackParams&)> logABTest;

    void SingletonInit() override;

    // Every place gets `defaultAdInteval` seconds, counted from now.
    void Init(int defaultAdInteval);
    // Seconds between two interstitials of every place.
    void SetAdInterval(int interval);
    void SetAdListener(IAdListener* listener);
    // The listener, or nullptr (also once a listening component was destroyed).
    IAdListener* Listener() const;

    // --- banners
    void ShowBannerAd(const std::string& placement);
    void RemoveBannerAd(const std::string& placement);
    bool IsShowBannerAds(const std::string& placement);

    // --- interstitials
    // True when an advert was started; endCallback then runs once when it ends (and never otherwise).
    bool ShowInterstitial(AdsPlace place, std::function<void()> endCallback = nullptr);
    bool IsInterstitialAdReady(const std::string& placement);
    bool IsInterstitialDisabled() const;
    void EnabledInterstitial(bool e) { enabledInterstitialAd = e; }
    void DisableInterstitialWithTime(int seconds);
    void SetInterstitialShowed(AdsPlace place);
    bool CanShowInterstitial(AdsPlace) const { return true; }
    // "pass", "home", "background", "refresh"; "default" for any other value.
    static std::string GetAdsPlaceName(AdsPlace place);

    // --- rewarded videos
    bool IsRewardVideoReady();
    // Does nothing when no video is ready.
    void ShowRewardVideoAd(const std::string& placement);

    // --- native adverts: only asked about; the SDK opens and closes them itself
    bool IsShowNativeAd(const std::string& placement);
    void ShowNativeAd(const std::string& placement, float x, float y);
    void RemoveNativeAd(const std::string& placement);

    // --- the SDK's advert events (routed from "NativeCallBack")
    void OnAdStart();
    void OnAdFinished(const std::string& str);
    void OnVideoAdFinished(const std::string& str);
    void OnShowVideoAdBegin();
    void OnShowVideoAdEnd();

    // "not_reach", "carrier_data" or "local_area".
    static std::string GetNetworkStatus();

    void PauseAudio();
    void ResumeAudio();

private:
    static int64_t Now();
    void TrackNotPrepared(AdsPlace place);

    // Rewards are paid only for a video the game asked for: one finish per ask, one end per show.
    bool rewardVideoAsked_ = false;
    bool rewardVideoShowing_ = false;
    // Read through Listener(): a listening component may be destroyed before the manager.
    IAdListener* adListener = nullptr;
    Ref<Object> listenerObject_;   // the listener as an engine object, when it is one
    bool listenerIsObject_ = false;
};
