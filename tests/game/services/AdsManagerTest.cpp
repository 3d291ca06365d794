/*
 * Checks when adverts may start, what the game hears about them and what they do to the sound,
 * with a scripted bridge in place of the SDK and a clock set by hand. A test asks the manager for
 * an advert, the request appears as a recorded bridge call, and Send plays the reports of the SDK
 * back to the manager. The effects are then read from the listener, the log, the analytics events
 * or the audio player. The manager holds the pacing state, so the longer tables build a new one
 * for each row. The order of reports matters: a video begins, gives its answer and then ends.
 */
#include "game/services/AdsManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/config/AppConstant.h"
#include "game/frame/AudioPlayer.h"
#include "tests/game/services/SdkServicesFixture.h"

#include <optional>

namespace {

// The pointer ads is good only until the next Restart, which destroys the manager behind it. The
// listener belongs to the fixture and survives, with all it has heard.
class AdsManagerTest : public SdkServicesTest {
protected:
    void SetUp() override {
        SdkServicesTest::SetUp();
        Restart();
    }
    // A new run: a fresh manager set up at `now` with the default interval, adverts ready.
    void Restart() {
        // The old manager has to be gone before Instance is called again, otherwise the new run
        // would inherit its timestamps, flags and pending callback. Hence the immediate
        // destruction.
        if (AdsManager::HasInstance()) DestroyImmediate(AdsManager::Instance()->node());
        // The new bridge comes first because the answers below are stored in it. Its call list
        // starts empty, which lets each row count calls from zero.
        UseScriptedBridge();
        Bridge()->SetAnswer("isInterstitialAdReady", 1);
        Bridge()->SetAnswer("isRewardVideoReady", 1);
        ads = AdsManager::Instance();
        ads->Init(AppConstant::DefaultAdsInterval);
        ads->SetAdListener(&listener);
        // The clock is not turned back between runs. Times in the tests are offsets from this
        // moment, so only differences matter.
        startOfRun = now;
    }
    // The offset counts from the start of the run, not from the previous step: At(41'000) followed
    // by At(42'000) moves the clock by one second.
    void At(int64_t msFromStart) { now = startOfRun + msFromStart; }
    // A rewarded video from start to end, as the SDK reports it.
    void WatchVideo(bool toTheEnd) {
        // The clock stands still during the three reports, so the video ends at the very time it
        // was asked for.
        ads->ShowRewardVideoAd("StoreMan");
        Send("onShowVideoAdBegin");
        Send("onVideoAdFinished", toTheEnd ? R"({"isSkipped":false})" : R"({"isSkipped":true})");
        Send("onShowVideoAdEnd");
    }

    AdsManager* ads = nullptr;
    RecordingAdListener listener;
    int64_t startOfRun = 0;
};

TEST_F(AdsManagerTest, InterstitialsArePacedByPlaceIntervalGapsAndSuppressionWindows) {
    enum class Op { Show, End, Video, Disable, Interval, NotReady, Ready };
    struct Step {
        // Steps run in the order listed, and two may share a time, for example an end at 90'000
        // followed by a show at 90'000.
        int64_t at;   // ms from the start of the run
        Op op;
        // The defaults keep the rows short. Steps other than Show ignore place, shown and log, and
        // only Disable and Interval read seconds.
        AdsPlace place = AdsPlace_Pass;
        bool shown = false;                  // Show: whether an advert starts
        const char* log = nullptr;           // Show: a line it writes
        int seconds = 0;                     // Disable, Interval
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const char* kGap = "AdsManager showInterstitial interval less than 5 seconds";
    // Most limits are tested one millisecond before and exactly on the boundary, which already
    // counts as allowed. A Pass advert that ends at 70'000 blocks Pass until 70'000 + 40'000 =
    // 110'000, so 109'999 is refused. The five-second gap runs from the start instead: 41'000 +
    // 5'000 = 46'000. Its row closes the first advert at 42'000 and then asks for Home, so that
    // neither the advert on screen nor the interval of Pass can be the reason for the refusal. The
    // refused try at 41'000 in the not-ready row starts no gap, since 41'500 succeeds.
    const Case cases[] = {
        {"no interstitial in the first 40 seconds of a run",
         {{30'000, Op::Show, AdsPlace_Pass, false, "AdsManager showInterstitial place:Pass, interval:40000,current interval:30000"},
          {39'999, Op::Show, AdsPlace_Home},
          {40'000, Op::Show, AdsPlace_Pass, true, "AdsManager showInterstitial place:Pass showed"}}},
        {"a second interstitial within 5 seconds of the last start is refused",
         {{41'000, Op::Show, AdsPlace_Pass, true},
          {42'000, Op::End},
          {44'000, Op::Show, AdsPlace_Home, false, kGap},
          {45'999, Op::Show, AdsPlace_Home, false, kGap},
          {46'000, Op::Show, AdsPlace_Home, true}}},
        {"nothing while an interstitial is on screen",
         {{41'000, Op::Show, AdsPlace_Pass, true},
          {90'000, Op::Show, AdsPlace_Home, false},
          {90'000, Op::End},
          {90'000, Op::Show, AdsPlace_Home, true}}},
        {"a place's interval runs again from the end of its advert",
         {{41'000, Op::Show, AdsPlace_Pass, true},
          {70'000, Op::End},
          {109'999, Op::Show, AdsPlace_Pass, false},
          {110'000, Op::Show, AdsPlace_Pass, true}}},
        {"each place keeps its own interval",
         {{41'000, Op::Show, AdsPlace_Pass, true},
          {42'000, Op::End},
          {50'000, Op::Show, AdsPlace_Pass, false},
          {50'000, Op::Show, AdsPlace_Refresh, true}}},
        {"no interstitial for 10 seconds after a rewarded video ends",
         {{50'000, Op::Video},
          {59'999, Op::Show, AdsPlace_Pass, false},
          {60'000, Op::Show, AdsPlace_Pass, true}}},
        {"a rewarded video on screen holds interstitials back",
         {{50'000, Op::Show, AdsPlace_Pass, true},
          {51'000, Op::End},
          {56'000, Op::Show, AdsPlace_Home, true}}},
        {"a suppression window (the social log-in) holds interstitials back",
         {{45'000, Op::Disable, AdsPlace_Pass, false, nullptr, 10},
          {54'999, Op::Show, AdsPlace_Pass, false},
          {55'000, Op::Show, AdsPlace_Pass, true}}},
        {"a new interval applies to every place",
         {{0, Op::Interval, AdsPlace_Pass, false, nullptr, 60},
          {59'999, Op::Show, AdsPlace_BackGround, false},
          {60'000, Op::Show, AdsPlace_BackGround, true}}},
        {"an advert that is not ready is not retried and leaves the pacing alone",
         {{0, Op::NotReady},
          {41'000, Op::Show, AdsPlace_Pass, false, "AdsManager showInterstitial place:Pass, ad not ready"},
          {41'500, Op::Ready},
          {41'500, Op::Show, AdsPlace_Pass, true}}},
        {"a value that is no place of the game shows nothing",
         {{41'000, Op::Show, static_cast<AdsPlace>(7), false}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each row needs its own manager: an advert started in one row would otherwise still hold
        // back those of the next.
        Restart();
        size_t started = 0;
        for (const Step& s : k.steps) {
            SCOPED_TRACE("at " + std::to_string(s.at) + " ms");
            At(s.at);
            // Clearing the log for every step makes sure that an expected line was written by this
            // step and not by an earlier one.
            logged.clear();
            switch (s.op) {
                case Op::Show:
                    // The return value says whether an advert started. The callback is empty
                    // because this table checks only the pacing.
                    EXPECT_EQ(ads->ShowInterstitial(s.place, [] {}), s.shown);
                    // A row without a log text leaves the log unchecked; it does not claim that
                    // nothing was written.
                    if (s.log) {
                        EXPECT_TRUE(Logged(s.log)) << s.log;
                    }
                    if (s.shown) ++started;
                    break;
                case Op::End: ASSERT_TRUE(Send("onInterstitialAdFinished", R"({"channelName":"test"})")); break;
                // The window of ten seconds after a video is counted from this step's own time: a
                // video at 50'000 holds interstitials back until 60'000.
                case Op::Video: WatchVideo(true); break;
                case Op::Disable: ads->DisableInterstitialWithTime(s.seconds); break;
                case Op::Interval: ads->SetAdInterval(s.seconds); break;
                case Op::NotReady: Bridge()->SetAnswer("isInterstitialAdReady", 0); break;
                case Op::Ready: Bridge()->SetAnswer("isInterstitialAdReady", 1); break;
            }
        }
        // Return values alone could mislead, so the requests that reached the bridge are counted
        // as well: one for each advert started and none for a refusal. The calls are looked up by
        // name, which has to be spelled exactly as here.
        EXPECT_EQ(CallCount("showInterstitalAd"), started);
    }
}

TEST_F(AdsManagerTest, AnInterstitialRunsItsEndCallbackOnceWhenTheSdkReportsTheEnd) {
    // The hook adds a parameter to the event it is given. Further down the parameter appears in
    // the end event only, not in the rate or start events.
    ads->logABTest = [](TrackParams& params) { params.emplace_back("ABLevel", "g-B"); };
    int ended = 0;
    // 41 s is past the first 40 s of the run, in which the default interval refuses every place.
    At(41'000);
    ASSERT_TRUE(ads->ShowInterstitial(AdsPlace_Pass, [&] { ++ended; }));
    ASSERT_EQ(CallCount("showInterstitalAd"), 1u);
    // The SDK is given this fixed text and not the place. The place turns up in the analytics as
    // "pass".
    EXPECT_EQ(NativeBridge::ArgText(Bridge()->CallsOf("showInterstitalAd")[0].args, 0), "default");
    EXPECT_EQ(ended, 0);
    // The flag drops with the request itself, before the SDK reports a start, so a second request
    // cannot slip in between.
    EXPECT_FALSE(ads->enabledInterstitialAd);

    ASSERT_TRUE(Send("onShowInterstitialAdStart"));
    ASSERT_TRUE(Send("onInterstitialAdFinished", R"({"channelName":"admob"})"));
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(ads->enabledInterstitialAd);
    EXPECT_TRUE(Logged("channel :admob show interstitial ads finished"));
    // A repeated end report must not run the callback again, because it was used up by the first
    // one. The listener, in contrast, is told both times.
    Send("onInterstitialAdFinished", R"({"channelName":"admob"})");
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"interstitialEnd:admob", "interstitialEnd:admob"}));

    const std::vector<SentEvent> events = Events();
    // The size is a lower bound because only the first three events are compared. It has to be an
    // ASSERT, as the indexing below would otherwise read past the end.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0].name, "WatchISRate");
    // The parameters are compared as text, so their order counts as well as their values.
    EXPECT_EQ(events[0].params.dump(), R"({"result":"win"})");
    EXPECT_EQ(events[1].name, "WatchISSourceStart");
    EXPECT_EQ(events[1].params.dump(), R"({"name":"pass","game":"Mirelo"})");
    EXPECT_EQ(events[2].name, "WatchISSourceEnd");
    EXPECT_EQ(events[2].params.dump(), R"({"name":"pass","game":"Mirelo","ABLevel":"g-B"})");
}

TEST_F(AdsManagerTest, AnInterstitialThatIsNotReadyIsReportedAndNeverCallsBack) {
    // The report contains details of the device, so they are fixed here to get the same text on
    // every machine. The locale yields both the region CN and the language ChineseSimplified, and
    // reachability 1 becomes carrier_data.
    DeviceInfo::OverrideLocale("zh_CN.UTF-8");
    DeviceInfo::OverrideModel("Pixel 7");
    DeviceInfo::OverrideNetworkReachability(1);
    Bridge()->SetAnswer("isInterstitialAdReady", 0);
    bool called = false;
    At(41'000);
    EXPECT_FALSE(ads->ShowInterstitial(AdsPlace_Home, [&] { called = true; }));
    // Had the refused request left its callback behind, this report would run it.
    Send("onInterstitialAdFinished", R"({"channelName":"x"})");   // a stray end report
    EXPECT_FALSE(called);

    const std::vector<SentEvent> events = Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].name, "WatchISNotPrepared");
    EXPECT_EQ(events[0].params.dump(),
              R"({"name":"home","region":"CN","language":"ChineseSimplified","model":"Pixel 7","network":"carrier_data"})");
    // Two events come from one refusal: first the detailed one, then the rate event, whose result
    // is "fail" here and "win" for an advert that started.
    EXPECT_EQ(events[1].name, "WatchISRate");
    EXPECT_EQ(events[1].params.dump(), R"({"result":"fail"})");
}

TEST_F(AdsManagerTest, PlaceNamesAndNetworkStatusAsAnalyticsWriteThem) {
    EXPECT_EQ(AdsManager::GetAdsPlaceName(AdsPlace_Pass), "pass");
    EXPECT_EQ(AdsManager::GetAdsPlaceName(AdsPlace_Home), "home");
    EXPECT_EQ(AdsManager::GetAdsPlaceName(AdsPlace_BackGround), "background");
    EXPECT_EQ(AdsManager::GetAdsPlaceName(AdsPlace_Refresh), "refresh");
    // A value outside the named places falls back to "default" and does not yield an empty name.
    EXPECT_EQ(AdsManager::GetAdsPlaceName(static_cast<AdsPlace>(0)), "default");
    const std::pair<int, const char*> network[] = {{0, "not_reach"}, {1, "carrier_data"}, {2, "local_area"}};
    for (auto [reachability, status] : network) {
        DeviceInfo::OverrideNetworkReachability(reachability);
        EXPECT_EQ(AdsManager::GetNetworkStatus(), status);
    }
}

// The manager asks the bridge whether a banner is up before it requests one. The scripted bridge
// does not follow the requests by itself, so the test switches the answer from 0 to 1 between the
// two calls.
TEST_F(AdsManagerTest, ABannerIsAskedForOnlyWhenItIsNotShownAndAlwaysRemoved) {
    Bridge()->SetAnswer("isShowBannerAd", 0);
    ads->ShowBannerAd("bottom");
    Bridge()->SetAnswer("isShowBannerAd", 1);
    ads->ShowBannerAd("bottom");
    EXPECT_TRUE(ads->IsShowBannerAds("bottom"));
    ads->RemoveBannerAd("bottom");
    // No banner was requested at this position, yet the removal has to reach the bridge all the
    // same.
    ads->RemoveBannerAd("top");

    const auto shown = Bridge()->CallsOf("showBannerAd");
    // One request for two calls: the second found the banner already up.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(NativeBridge::ArgText(shown[0].args, 0), "bottom");
    EXPECT_EQ(NativeBridge::ArgText(Bridge()->CallsOf("isShowBannerAd")[0].args, 0), "bottom");
    const auto removed = Bridge()->CallsOf("removeBannerAd");
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(NativeBridge::ArgText(removed[0].args, 0), "bottom");
    EXPECT_EQ(NativeBridge::ArgText(removed[1].args, 0), "top");
}

TEST_F(AdsManagerTest, RewardedVideoOutcomesReachTheListener) {
    struct Case {
        const char* what;
        bool ready;
        std::optional<std::string> finished;   // the onVideoAdFinished answer; none: the video never starts
        std::vector<std::string> heard;
    };
    // Only an explicit isSkipped of false counts as watched. A missing field and text that cannot
    // be parsed are both heard as finished:false, so a broken answer earns no reward, while begin
    // and end still arrive.
    const Case cases[] = {
        {"watched to the end", true, R"({"isSkipped":false})", {"begin", "finished:true", "end"}},
        {"skipped", true, R"({"isSkipped":true})", {"begin", "finished:false", "end"}},
        {"an answer that says nothing pays nothing", true, "{}", {"begin", "finished:false", "end"}},
        {"an unreadable answer pays nothing", true, "not json", {"begin", "finished:false", "end"}},
        {"not ready", false, std::nullopt, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Restart();
        // Restart gives the new manager the same listener, which still holds what it heard in the
        // previous row.
        listener.heard.clear();
        Bridge()->SetAnswer("isRewardVideoReady", k.ready ? 1 : 0);
        EXPECT_EQ(ads->IsRewardVideoReady(), k.ready);
        ads->ShowRewardVideoAd("StoreMan");
        if (!k.ready) {
            EXPECT_EQ(CallCount("showRewardVideoAd"), 0u);
            EXPECT_TRUE(ads->enabledInterstitialAd);
            EXPECT_TRUE(listener.heard.empty());
            // No video started, so there are no reports to play back, and this row has no answer
            // to dereference below.
            continue;
        }
        const auto calls = Bridge()->CallsOf("showRewardVideoAd");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(NativeBridge::ArgText(calls[0].args, 0), "StoreMan");
        EXPECT_FALSE(ads->enabledInterstitialAd);   // no interstitial over the video
        Send("onShowVideoAdBegin");
        Send("onVideoAdFinished", *k.finished);
        Send("onShowVideoAdEnd");
        // The order is compared too: the result has to arrive between begin and end.
        EXPECT_EQ(listener.heard, k.heard);
        EXPECT_TRUE(ads->enabledInterstitialAd);
        // The clock has not moved since the request, so the end of the video is recorded as the
        // current time.
        EXPECT_EQ(ads->lastRewardedTime, now);
        // Two separate gates are visible here. The flag for an advert on screen is open again, but
        // the window after the video still holds interstitials back.
        EXPECT_TRUE(ads->IsInterstitialDisabled());
        // The advert manager leaves the rewarded-video analytics to the store manager.
        EXPECT_TRUE(Events().empty());
    }
}

// Being a component ties the listener to the life of a node, so the test can destroy it while the
// manager still has it registered.
class ListenerComponent : public Component, public RecordingAdListener {};

TEST_F(AdsManagerTest, AListenerThatWasDestroyedHearsNothing) {
    Node* node = Node::Create("Store");
    auto* store = node->AddComponent<ListenerComponent>();
    ads->SetAdListener(store);
    Send("onShowVideoAdBegin");
    // This shows that the listener was connected, without which the silence after its destruction
    // would prove nothing.
    EXPECT_EQ(store->heard, (std::vector<std::string>{"begin"}));
    DestroyImmediate(node);
    // From here on store points to a destroyed object and must not be read. The manager has to
    // notice the destruction by itself, as nobody unregisters the listener.
    EXPECT_EQ(ads->Listener(), nullptr);
    Send("onVideoAdFinished", R"({"isSkipped":false})");
    Send("onShowVideoAdEnd");
    // There is nothing left to compare: the test passes if the manager gets through these reports
    // without a listener.
    Send("onInterstitialAdFinished", R"({"channelName":"x"})");
}

}  // namespace

namespace {

TEST_F(AdsManagerTest, AFullScreenAdvertPausesTheMusicAndStopsEffectsUntilItEnds) {
    struct Case {
        const char* what;
        const char* begin;
        const char* end;
        const char* endArg;
        bool effectsOn;
    };
    // The sound effects switch decides what the advert does. With it on, the begin report silences
    // the music and the running effect; with it off, both play on. Both kinds of advert are run
    // with both settings.
    const Case cases[] = {
        {"interstitial", "onShowInterstitialAdStart", "onInterstitialAdFinished", R"({"channelName":"c"})", true},
        {"rewarded video", "onShowVideoAdBegin", "onShowVideoAdEnd", "", true},
        {"interstitial, sound effects off", "onShowInterstitialAdStart", "onInterstitialAdFinished",
         R"({"channelName":"c"})", false},
        {"rewarded video, sound effects off", "onShowVideoAdBegin", "onShowVideoAdEnd", "", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        AudioPlayer* audio = AudioPlayer::Instance();
        // The audio player is shared by all rows, so the music of the previous row is cleared
        // first.
        audio->StopMusics();
        // The effect is started with the switch on and the setting of the row is applied only
        // afterwards. The checks below confirm that the effect is still running, since a silent
        // start would make the later results meaningless.
        AudioPlayer::SetEffectOn(true);
        audio->PlayMusicByKey("bg", true);
        audio->PlayEffectByKey("pour_water", true, 1, 1);
        AudioPlayer::SetEffectOn(k.effectsOn);
        ASSERT_TRUE(audio->IsMusicPlaying());
        ASSERT_TRUE(audio->IsPlayingEffect("pour_water"));

        Send(k.begin);
        EXPECT_EQ(audio->IsMusicPlaying(), !k.effectsOn);
        EXPECT_EQ(audio->IsPlayingEffect("pour_water"), !k.effectsOn);
        Send(k.end, k.endArg);
        EXPECT_TRUE(audio->IsMusicPlaying());
        // The mark for resuming is down again once the end has been handled, so nothing is carried
        // over into the next advert.
        EXPECT_FALSE(ads->canResume);
        // In the rows with effects off the effect is still running at this point and would leak
        // into the next row.
        audio->StopAllEffects();
    }
}

TEST_F(AdsManagerTest, MusicSwitchedOffDuringAnAdvertStaysOff) {
    AudioPlayer* audio = AudioPlayer::Instance();
    audio->PlayMusicByKey("bg", true);
    ASSERT_EQ(audio->musics.size(), 1u);
    // The source is held directly so that this very piece of music can be checked after the
    // player's state has changed.
    AudioSource* music = audio->musics[0].Get();
    Send("onShowVideoAdBegin");
    // The settings dialog: music off.
    AudioPlayer::SetMusicOn(false);
    audio->PauseMusics();
    // The advert found the music playing, so its end would normally bring it back. The switch
    // turned off in the meantime has to win.
    Send("onShowVideoAdEnd");
    EXPECT_FALSE(music->isPlaying());
    // And an advert with the music already off leaves it off.
    Send("onShowInterstitialAdStart");
    // The answer names no channel, and the end is still handled. As the music was already silent
    // when this advert began, its end has nothing to bring back.
    Send("onInterstitialAdFinished", "{}");
    EXPECT_FALSE(music->isPlaying());
}

}  // namespace
