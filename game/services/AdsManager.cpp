/*
 * Starts adverts through static calls into the Android side and turns the SDK's callbacks into
 * listener calls, analytics and audio changes. ShowInterstitial passes a request through a row of
 * gates, stores the place and the end callback, and closes enabledInterstitialAd; OnAdFinished
 * uses what was stored and opens the flag again. Rewarded videos close the same flag, and their
 * end starts a quiet period for interstitials. Init has to run before an interstitial can be
 * shown, because a place without an entry in adPlaceMap is refused.
 */
#include "game/services/AdsManager.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "game/config/AppConstant.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/Utils.h"
#include "game/bridge/AndroidUtils.h"
#include "game/bridge/NativeCallBack.h"

#include <utility>

namespace {

constexpr int64_t kGapAfterAdvertMs = 4999;   // "5 seconds": refused while the gap is at most this
constexpr int kSuppressAfterVideoSeconds = 10;

// The SDK's JSON answer as an object; an unreadable answer reads as an empty one.
Json ReadAnswer(const std::string& str) {
    // Text that parses to something other than an object, such as an array, also becomes an empty
    // object, but without a warning. Callers can therefore use find() on the answer without
    // checking its type first.
    Json json;
    std::string error;
    if (!ParseJson(str, json, &error, "advert callback")) Log::Warning("AdsManager: " + error);
    if (!json.is_object()) return Json::object();
    return json;
}

}  // namespace

int64_t AdsManager::Now() { return Utils::GetCurrentTime(); }

void AdsManager::SingletonInit() {
    NativeCallBack::Route("onInterstitialAdFinished", this, &AdsManager::OnAdFinished);
    NativeCallBack::Route("onShowInterstitialAdStart", this, &AdsManager::OnAdStart);
    NativeCallBack::Route("onVideoAdFinished", this, &AdsManager::OnVideoAdFinished);
    NativeCallBack::Route("onShowVideoAdBegin", this, &AdsManager::OnShowVideoAdBegin);
    NativeCallBack::Route("onShowVideoAdEnd", this, &AdsManager::OnShowVideoAdEnd);
}

// ---- pacing set-up ----------------------------------------------------------------------------

void AdsManager::Init(int defaultAdInteval) {
    // One clock reading serves all four places, so their waits start together. With 40 the
    // interval becomes 40000 ms and the first interstitial is refused until 40 s from now. Calling
    // this again restarts every wait.
    const int64_t now = Now();
    for (AdsPlace place : {AdsPlace_Pass, AdsPlace_Home, AdsPlace_BackGround, AdsPlace_Refresh})
        adPlaceMap[place] = AdPlaceInfo{defaultAdInteval * 1000, now};
}

// Changes the length of the wait but not lastShowTime, so a shorter interval counts from the last
// advert and may already be over. Before Init the map is empty and nothing changes.
void AdsManager::SetAdInterval(int interval) {
    for (auto& [place, info] : adPlaceMap) info.interval = interval * 1000;
}

// The cast finds out whether the listener is also an engine object. If so, the Ref is kept beside
// the raw pointer, so Listener() can notice its destruction. A null listener clears all three
// fields.
void AdsManager::SetAdListener(IAdListener* listener) {
    adListener = listener;
    auto* object = dynamic_cast<Object*>(listener);
    listenerIsObject_ = object != nullptr;
    listenerObject_ = object;
}

// An empty Ref alone is ambiguous: the listener may be gone, or may never have been an Object.
// listenerIsObject_ tells the two apart. A listener that is not an Object is returned unchecked,
// so it must stay alive until SetAdListener replaces it.
IAdListener* AdsManager::Listener() const {
    if (listenerIsObject_ && !listenerObject_) return nullptr;
    return adListener;
}

// The latest call sets the end of the window, even if that is earlier than the end set before. The
// cast comes before the multiplication so that it is done in 64 bits.
void AdsManager::DisableInterstitialWithTime(int seconds) {
    disableInterstitialTime = Now() + static_cast<int64_t>(seconds) * 1000;
}

bool AdsManager::IsInterstitialDisabled() const { return Now() < disableInterstitialTime; }

// Looks the place up with find() so that an unknown place does not gain an entry; ShowInterstitial
// takes a missing entry to mean "not set up".
void AdsManager::SetInterstitialShowed(AdsPlace place) {
    if (auto it = adPlaceMap.find(place); it != adPlaceMap.end()) it->second.lastShowTime = Now();
}

// These lower-case names go into analytics events; the log lines use AdsPlaceMemberName instead.
std::string AdsManager::GetAdsPlaceName(AdsPlace place) {
    switch (place) {
        case AdsPlace_Pass: return "pass";
        case AdsPlace_Home: return "home";
        case AdsPlace_BackGround: return "background";
        case AdsPlace_Refresh: return "refresh";
    }
    return "default";
}

// ---- banners ----------------------------------------------------------------------------------

void AdsManager::ShowBannerAd(const std::string& placement) {
    // The native side is asked first, so a banner already on screen is not requested a second
    // time.
    if (!IsShowBannerAds(placement)) AndroidUtils::Instance()->CallStatic("showBannerAd", {placement});
}

void AdsManager::RemoveBannerAd(const std::string& placement) {
    AndroidUtils::Instance()->CallStatic("removeBannerAd", {placement});
}

bool AdsManager::IsShowBannerAds(const std::string& placement) {
    return AndroidUtils::Instance()->CallStaticReturnInt("isShowBannerAd", {placement}) > 0;
}

// ---- interstitials ----------------------------------------------------------------------------

bool AdsManager::IsInterstitialAdReady(const std::string& placement) {
    return AndroidUtils::Instance()->CallStaticReturnInt("isInterstitialAdReady", {placement}) > 0;
}

// On false the callback is dropped without being run, so the caller has to carry on by itself. The
// readiness check comes after all pacing checks, so "WatchISRate" counts only requests that pacing
// had let through.
bool AdsManager::ShowInterstitial(AdsPlace place, std::function<void()> endCallback) {
    // The flag is down while an advert is up, which keeps a second request from overwriting the
    // stored place and callback.
    if (!enabledInterstitialAd || IsInterstitialDisabled()) return false;
    const std::string member = AdsPlaceMemberName(place);
    auto it = adPlaceMap.find(place);
    if (it == adPlaceMap.end()) {
        // Not set up (Init not called yet, or not a place of the game): no pacing to go by.
        Log::Info("AdsManager showInterstitial place:" + member + " has no interval");
        return false;
    }
    AdPlaceInfo& info = it->second;
    const int64_t now = Now();
    Log::Info("AdsManager showInterstitial place:" + member + ", interval:" + std::to_string(info.interval) +
              ",current interval:" + std::to_string(now - info.lastShowTime));
    // With an interval of 40000 and a last show at 100000, a request at 139999 is refused and one
    // at 140000 goes on.
    if (now - info.lastShowTime < info.interval) return false;
    // This gap counts from the start of the last interstitial at whichever place: 4999 ms is
    // refused, 5000 ms passes.
    if (now - lastInterstitialTime <= kGapAfterAdvertMs) {
        Log::Info("AdsManager showInterstitial interval less than 5 seconds");
        return false;
    }
    if (now - lastRewardedTime <= kGapAfterAdvertMs) {
        Log::Info("AdsManager showInterstitial rewarded video disable interstitial 5 seconds");
        return false;
    }
    if (!IsInterstitialAdReady("default")) {
        TrackNotPrepared(place);
        Log::Info("AdsManager showInterstitial place:" + member + ", ad not ready");
        AnalyseManager::Instance()->TrackEvent("WatchISRate", {{"result", "fail"}});
        return false;
    }
    AnalyseManager::Instance()->TrackEvent("WatchISRate", {{"result", "win"}});
    // Counted from the start for now; OnAdFinished moves the place's time to the end of the
    // advert, while lastInterstitialTime stays at the start.
    info.lastShowTime = now;
    lastInterstitialTime = now;
    Log::Info("AdsManager showInterstitial place:" + member + " showed");
    currentPlace = place;
    AnalyseManager::Instance()->TrackEvent("WatchISSourceStart",
                                           {{"name", GetAdsPlaceName(place)}, {"game", AppConstant::CurrentGameName}});
    // The callback and the flag are set before the native call, so a finish event finds them in
    // place however soon it arrives.
    interstitialFinishAction = std::move(endCallback);
    enabledInterstitialAd = false;
    AndroidUtils::Instance()->CallStatic("showInterstitalAd", {"default"});
    return true;
}

void AdsManager::TrackNotPrepared(AdsPlace place) {
    AnalyseManager::Instance()->TrackEvent("WatchISNotPrepared", {{"name", GetAdsPlaceName(place)},
                                                                  {"region", DeviceInfo::Region()},
                                                                  {"language", DeviceInfo::LanguageName()},
                                                                  {"model", DeviceInfo::Model()},
                                                                  {"network", GetNetworkStatus()}});
}

void AdsManager::OnAdStart() { PauseAudio(); }

void AdsManager::OnAdFinished(const std::string& str) {
    const Json answer = ReadAnswer(str);
    std::string channelName;
    // A missing or non-string channel leaves the name empty; the rest of the ending still runs,
    // since the callback and the audio depend on it.
    if (auto it = answer.find("channelName"); it != answer.end() && it->is_string()) channelName = it->get<std::string>();
    Log::Info("channel :" + channelName + " show interstitial ads finished");
    if (IAdListener* listener = Listener()) listener->OnInterstitialAdEnd(channelName);
    // Taken out first: the callback may start the next scene, or ask for another advert.
    if (auto action = std::exchange(interstitialFinishAction, nullptr)) action();
    // The place's interval runs from the end of its advert.
    SetInterstitialShowed(currentPlace);
    // A local list, so logABTest can add its entries before the event is sent.
    TrackParams params{{"name", GetAdsPlaceName(currentPlace)}, {"game", AppConstant::CurrentGameName}};
    if (logABTest) logABTest(params);
    AnalyseManager::Instance()->TrackEvent("WatchISSourceEnd", params);
    // Raised only after the callback has run, so a ShowInterstitial call made from it is refused
    // and currentPlace still names the finished advert above.
    enabledInterstitialAd = true;
    ResumeAudio();
}

// ---- rewarded videos --------------------------------------------------------------------------

bool AdsManager::IsRewardVideoReady() { return AndroidUtils::Instance()->CallStaticReturnInt("isRewardVideoReady") > 0; }

void AdsManager::ShowRewardVideoAd(const std::string& placement) {
    if (!IsRewardVideoReady()) return;
    // Keeps interstitials out until OnShowVideoAdEnd. Both reward flags are set before the native
    // call, because the event handlers check them.
    enabledInterstitialAd = false;
    rewardVideoAsked_ = rewardVideoShowing_ = true;
    AndroidUtils::Instance()->CallStatic("showRewardVideoAd", {placement});
}

void AdsManager::OnShowVideoAdBegin() {
    Log::Info("AdsManager OnShowVideoAdBegin");
    if (IAdListener* listener = Listener()) {
        Log::Info("AdsManager OnShowVideoAdBegin 2");
        listener->OnShowVideoAdBegin();
    }
    PauseAudio();
}

void AdsManager::OnVideoAdFinished(const std::string& str) {
    Log::Info("NativeCallBack OnVideoAdFinished");
    // The first finish clears the flag, so a repeated finish event for the same request cannot pay
    // a second reward.
    if (!rewardVideoAsked_) {
        Log::Warning("AdsManager: a rewarded video finished that was not asked for, ignored");
        return;
    }
    rewardVideoAsked_ = false;
    // An answer that does not say the video was watched pays nothing.
    const Json answer = ReadAnswer(str);
    const auto skipped = answer.find("isSkipped");
    // Only a boolean false counts as watched: {"isSkipped":false} pays, while a missing key, true,
    // or the text "false" does not.
    const bool isSkipped = skipped == answer.end() || !skipped->is_boolean() || skipped->get<bool>();
    if (IAdListener* listener = Listener()) listener->OnRewardedVideoFinished(!isSkipped);
}

void AdsManager::OnShowVideoAdEnd() {
    Log::Info("AdsManager OnShowVideoAdEnd");
    if (!rewardVideoShowing_) {
        Log::Warning("AdsManager: a rewarded video ended that was not asked for, ignored");
    } else if (IAdListener* listener = Listener()) {
        listener->OnShowVideoAdEnd();
    }
    // The SDK may still report the finish of this video after its end; never that of an older one.
    rewardVideoShowing_ = false;
    // From here on the steps also run for an end that was not asked for, so interstitials and
    // audio are not left switched off. For an end at time t, the window refuses interstitials
    // until t + 10 s, which outlasts the 5 s gap counted from lastRewardedTime.
    enabledInterstitialAd = true;
    DisableInterstitialWithTime(kSuppressAfterVideoSeconds);
    lastRewardedTime = Now();
    ResumeAudio();
}

// ---- native adverts ---------------------------------------------------------------------------

bool AdsManager::IsShowNativeAd(const std::string& placement) {
    return AndroidUtils::Instance()->CallStaticReturnInt("isShowNativeAd", {placement}) > 0;
}

// Position and answer are both ignored; the call only puts the question to the native side.
void AdsManager::ShowNativeAd(const std::string& placement, float /*x*/, float /*y*/) { IsShowNativeAd(placement); }

void AdsManager::RemoveNativeAd(const std::string& placement) { IsShowNativeAd(placement); }

// ---- network and audio ------------------------------------------------------------------------

std::string AdsManager::GetNetworkStatus() {
    switch (DeviceInfo::NetworkReachability()) {
        case 0: return "not_reach";
        case 1: return "carrier_data";
        default: return "local_area";
    }
}

void AdsManager::PauseAudio() {
    // Cleared first, so that with effects off the matching ResumeAudio does nothing and music that
    // was never paused here is not touched.
    canResume = false;
    if (!AudioPlayer::IsEffectOn()) return;   // sound effects off: the music is left alone too
    canResume = true;
    AudioPlayer::Instance()->StopAllEffects();
    AudioPlayer::Instance()->PauseMusics();
}

void AdsManager::ResumeAudio() {
    // The flag is used up by the first resume, so a second call without a new pause has no effect.
    // Stopped effects are not restarted; only music comes back.
    if (!canResume) return;
    canResume = false;
    // Music the player switched off while the advert was up stays off.
    if (AudioPlayer::IsMusicOn()) AudioPlayer::Instance()->ResumeMusics();
}
