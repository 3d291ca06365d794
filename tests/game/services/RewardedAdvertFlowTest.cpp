// A player watches a rewarded advert from the button press to the reward: the store manager, the
// advert manager and the SDK (scripted, or the desktop overlay in a headless run).
#include "engine/render/Button.h"
#include "game/config/ConfigMan.h"
#include "game/economy/StoreMan.h"
#include "game/frame/AudioPlayer.h"
#include "game/player/PlayerMan.h"
#include "game/services/AdsManager.h"
#include "game/bridge/DesktopSdk.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/services/SdkServicesFixture.h"

#include <fstream>
#include <optional>

namespace {

// Brings up the config, player, advert and store managers on top of the SDK fixture. A test
// presses "hint", plays the SDK's part through callbacks or the overlay's button, then reads
// `answer`, the player's advert count and the analytics.
class RewardedAdvertFlowTest : public SdkServicesTest {
protected:
    void SetUp() override {
        SdkServicesTest::SetUp();
        // A config that fails to load ends the set-up here, and the test body is then not run.
        ASSERT_TRUE(ConfigMan::Instance()->Reload()) << ConfigMan::Instance()->ReloadError();
        PlayerMan::Instance()->InitData();
        AdsManager::Instance()->Init(AppConstant::DefaultAdsInterval);
        StoreMan::Instance()->Init();
        // Music must be playing beforehand, or the tests could not see an advert silence it and
        // its end bring it back.
        AudioPlayer::Instance()->PlayMusicByKey("bg", true);
    }
    // Presses "hint" and remembers what the store manager answers.
    void PressHint() {
        // The answer may come during this call or some time after the advert ends, so it is stored
        // rather than returned. A test that presses again must reset `answer` first, or the second
        // reply counts as a repeat.
        StoreMan::Instance()->CheckAndShowRewardVideo("hint", [this](bool watched) {
            EXPECT_FALSE(answer.has_value()) << "answered twice";
            answer = watched;
        });
    }
    static bool MusicPlaying() { return AudioPlayer::Instance()->IsMusicPlaying(); }

    // Empty until the store manager replies, which keeps "no answer yet" apart from the answer
    // false.
    std::optional<bool> answer;
};

TEST_F(RewardedAdvertFlowTest, AWatchedVideoPaysOutAfterItsEndAndSkippedOrMissingOnesDoNot) {
    struct Case {
        const char* what;
        bool ready;
        const char* finished;   // the SDK's onVideoAdFinished answer
        bool watched;
    };
    const Case cases[] = {
        {"watched to the end", true, R"({"isSkipped":false})", true},
        {"skipped", true, R"({"isSkipped":true})", false},
        {"no video ready", false, nullptr, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        UseScriptedBridge();
        answer.reset();
        Bridge()->SetAnswer("isRewardVideoReady", k.ready ? 1 : 0);
        // The count grows from case to case, so each case compares with its own starting value.
        const int paid = PlayerMan::Instance()->player.rewardedAdCount;
        PressHint();
        // With no video ready the refusal comes inside PressHint, before any frame runs, and the
        // SDK is not asked to show anything. This branch must leave before the callbacks below,
        // because `finished` is null here and Send takes a string.
        if (!k.ready) {
            ASSERT_TRUE(answer.has_value());   // at once
            EXPECT_FALSE(*answer);
            EXPECT_EQ(CallCount("showRewardVideoAd"), 0u);
            EXPECT_EQ(EventNames(), std::vector<std::string>{"WatchRVRate"});
            EXPECT_EQ(Events()[0].params.dump(), R"({"result":"fail"})");
            continue;
        }
        EXPECT_EQ(CallCount("showRewardVideoAd"), 1u);
        // The callbacks come in the order begin, finished, end. Music stops at the first and
        // returns at the last; the middle one only says whether the video was skipped.
        Send("onShowVideoAdBegin");
        EXPECT_FALSE(MusicPlaying());
        Send("onVideoAdFinished", k.finished);
        Send("onShowVideoAdEnd");
        EXPECT_TRUE(MusicPlaying());
        EXPECT_FALSE(answer.has_value());   // decided a moment after the end
        // Runs past the short wait between the advert's end and the answer. Checking without it
        // would find `answer` still empty.
        App::RunSeconds(0.6);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, k.watched);
        EXPECT_EQ(PlayerMan::Instance()->player.rewardedAdCount, paid + (k.watched ? 1 : 0));
        // "WatchRVRate" reports "win" even for a skipped video, since it tells whether a video was
        // there to show. Only one watched to its end adds "WatchRVSource".
        std::vector<std::string> expected{"WatchRVRate"};
        if (k.watched) expected.push_back("WatchRVSource");
        EXPECT_EQ(EventNames(), expected);
        EXPECT_EQ(Events()[0].params.dump(), R"({"result":"win"})");
    }
}

// Callbacks the SDK (or anyone posting to "NativeCallBack") sends without an advert asked for pay nothing;
// an asked-for video pays once however often its finish is repeated.
TEST_F(RewardedAdvertFlowTest, OnlyAVideoTheGameAskedForPaysAndOnlyOnce) {
    UseScriptedBridge();
    Bridge()->SetAnswer("isRewardVideoReady", 1);
    PlayerMan* player = PlayerMan::Instance();
    const int diamonds = player->GetDiamonds(), paid = player->player.rewardedAdCount;
    // Each round gives a finish and an end with no press before them, then waits as long as a real
    // payout would need, so a late payment would show as well.
    for (int i = 0; i < 3; ++i) {
        Send("onVideoAdFinished", R"({"isSkipped":false})");
        Send("onShowVideoAdEnd");
        App::RunSeconds(0.6);
    }
    EXPECT_EQ(player->GetDiamonds(), diamonds);
    EXPECT_EQ(player->player.rewardedAdCount, paid);

    PressHint();
    Send("onShowVideoAdBegin");
    Send("onVideoAdFinished", R"({"isSkipped":false})");
    Send("onShowVideoAdEnd");
    App::RunSeconds(0.6);
    // The same finish and end again, after the video has been paid. The advert count must stay at
    // one more than before, and PressHint's callback fails the test if it is called a second time.
    Send("onVideoAdFinished", R"({"isSkipped":false})");
    Send("onShowVideoAdEnd");
    App::RunSeconds(0.6);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(*answer);
    EXPECT_EQ(player->player.rewardedAdCount, paid + 1);
}

TEST_F(RewardedAdvertFlowTest, OnTheDesktopThePlayerWatchesTheOverlayAndIsPaid) {
    struct Case {
        const char* what;
        double watchSeconds;   // before pressing the overlay's button
        bool watched;
    };
    const Case cases[] = {
        {"watched through the countdown", 5.2, true},
        {"skipped after 2 seconds", 2.0, false},
    };
    // The scripted bridge is gone from here on, so recorded calls and Events() are not available.
    // The test looks at the overlay and the analytics file instead.
    AndroidUtils::SetBridge(AndroidUtils::MakeBridge("desktop"));
    auto* desktop = AndroidUtils::BridgeAs<DesktopSdk>();
    ASSERT_NE(desktop, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        answer.reset();
        const int paid = PlayerMan::Instance()->player.rewardedAdCount;
        PressHint();
        // The overlay exists as soon as the press returns, without a frame in between.
        AdvertOverlay* advert = desktop->CurrentAdvert();
        ASSERT_NE(advert, nullptr);
        App::RunFrames(1);   // on screen
        EXPECT_FALSE(MusicPlaying());
        EXPECT_FALSE(AdsManager::Instance()->enabledInterstitialAd);
        App::RunSeconds(k.watchSeconds);

        Node* close = advert->ndClose.Get();
        ASSERT_NE(close, nullptr);
        // A rewarded advert can be closed early: the button is already there after 2 seconds, and
        // pressing it then counts as skipping.
        ASSERT_TRUE(close->ActiveInHierarchy());
        close->GetComponent<Button>()->onClick.Invoke();
        EXPECT_TRUE(MusicPlaying());
        App::RunSeconds(0.6);
        EXPECT_EQ(desktop->CurrentAdvert(), nullptr);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, k.watched);
        EXPECT_EQ(PlayerMan::Instance()->player.rewardedAdCount, paid + (k.watched ? 1 : 0));
        // Two separate conditions: the flag is switched back on once the advert is over, while the
        // pause after a video still holds interstitials back.
        EXPECT_TRUE(AdsManager::Instance()->enabledInterstitialAd);
        EXPECT_TRUE(AdsManager::Instance()->IsInterstitialDisabled());   // 10 s after the video
    }
    // The desktop SDK wrote the analytics as lines of its file.
    std::ifstream in(data.path + "/" + DesktopSdk::kAnalyticsFile);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        Json j;
        ASSERT_TRUE(ParseJson(line, j, nullptr)) << line;
        // Lines without an "event" key are other records and are passed over.
        if (j.contains("event")) names.push_back(j["event"].get<std::string>());
    }
    // The file gathers both cases: the watched video gives the first two names, the skipped one
    // only the last.
    EXPECT_EQ(names, (std::vector<std::string>{"WatchRVRate", "WatchRVSource", "WatchRVRate"}));
}

}  // namespace

namespace {

TEST_F(RewardedAdvertFlowTest, OnTheDesktopInterstitialsComeOnlyWhenTheSettingTurnsThemOn) {
    AndroidUtils::SetBridge(AndroidUtils::MakeBridge("desktop"));
    auto* desktop = AndroidUtils::BridgeAs<DesktopSdk>();
    ASSERT_NE(desktop, nullptr);
    AdsManager* ads = AdsManager::Instance();
    now += 41'000;   // past the first interval of the run
    // A null setting leaves the variable unset. Unset, empty, "0" and "off" all mean no
    // interstitials.
    const struct {
        const char* setting;
        bool shown;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"off", false}, {"1", true}, {"on", true}};
    for (const auto& c : cases) {
        // Holds the setting for this round only; it must be in place before the advert is asked
        // for.
        ScopedEnv interstitials("MIRELO_DESKTOP_INTERSTITIALS", c.setting);
        int ended = 0;
        EXPECT_EQ(ads->ShowInterstitial(AdsPlace_Pass, [&] { ++ended; }), c.shown) << (c.setting ? c.setting : "unset");
        EXPECT_EQ(desktop->CurrentAdvert() != nullptr, c.shown);
        // A refused request does not use up the interval: after four refusals "1" still shows
        // without the clock moving. A shown one does, so the clock goes on by 41 seconds before
        // "on" is tried.
        if (AdvertOverlay* advert = desktop->CurrentAdvert()) {
            App::RunSeconds(5.2);
            advert->ndClose->GetComponent<Button>()->onClick.Invoke();
            App::RunFrames(1);   // the overlay goes at the end of the frame
            EXPECT_EQ(ended, 1);
            now += 41'000;
        }
        // Rewarded videos are the player's choice: always offered while no advert is up.
        EXPECT_TRUE(ads->IsRewardVideoReady()) << (c.setting ? c.setting : "unset");
    }
}

TEST_F(RewardedAdvertFlowTest, OnTheDesktopAnInterstitialEndsWithItsCallbackAfterTheCountdown) {
    ScopedEnv interstitials("MIRELO_DESKTOP_INTERSTITIALS", "1");
    AndroidUtils::SetBridge(AndroidUtils::MakeBridge("desktop"));
    auto* desktop = AndroidUtils::BridgeAs<DesktopSdk>();
    ASSERT_NE(desktop, nullptr);
    AdsManager* ads = AdsManager::Instance();
    now += 41'000;   // past the first interval of the run
    int ended = 0;
    ASSERT_TRUE(ads->ShowInterstitial(AdsPlace_Pass, [&] { ++ended; }));
    AdvertOverlay* advert = desktop->CurrentAdvert();
    ASSERT_NE(advert, nullptr);
    // One frame puts the overlay on screen before its button and the music are looked at.
    App::RunFrames(1);
    EXPECT_FALSE(MusicPlaying());
    EXPECT_FALSE(advert->ndClose->ActiveSelf());   // no way out before the countdown ends
    App::RunSeconds(5.2);
    ASSERT_TRUE(advert->ndClose->ActiveSelf());
    advert->ndClose->GetComponent<Button>()->onClick.Invoke();
    // The callback runs within the press itself, with no further frame and no wait such as a
    // rewarded video's answer has.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_TRUE(ads->enabledInterstitialAd);
    EXPECT_TRUE(Logged("channel :desktop show interstitial ads finished"));
}

}  // namespace
