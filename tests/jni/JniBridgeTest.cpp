// The game and the phone's SDK over JNI in a real Java VM: every call of the game reaches the
// SDK's Java class with its arguments, the queries answer, adverts end in the SDK's callbacks
// sent from a Java thread, failures on the Java side stay there, and text of any script crosses.
#include "game/economy/StoreMan.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/Utils.h"
#include "game/config/ItemType.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyseManager.h"
#include "game/services/NotificationManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/ShareManager.h"
#include "tests/jni/JniFixture.h"

#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace {

using Call = std::vector<std::string>;
using Calls = std::vector<Call>;

// Drives the game's managers and compares what the double of the SDK recorded, answered or sent
// back. Calls go out at once and are read with TakeCalls, which also empties the record, so each
// check sees only what came after the last take. Callbacks take two steps: AwaitCallbacks waits
// until Java has sent them, and the next App::RunFrames delivers them on the main thread. The
// cases therefore look at the state between those two steps as well as after them. Bridge failures
// are found through the log lines that start with "JniBridge".
class JniBridgeTest : public JniGame {
protected:
    // The calls of those methods only, in order (the game makes others meanwhile: analytics, device facts).
    static Calls Of(const Calls& calls, std::initializer_list<const char*> methods) {
        // The calls are the outer loop, so the result keeps the recorded order whatever the order
        // of `methods`. Each call's first element is the method name.
        Calls out;
        for (const Call& c : calls)
            for (const char* m : methods)
                if (c.at(0) == m) out.push_back(c);
        return out;
    }
};

TEST_F(JniBridgeTest, EveryCallOfTheGameReachesTheJavaClassWithItsArguments) {
    struct Case {
        const char* what;
        std::function<void()> act;
        // The complete record of the action, not a selection: an extra, missing or reordered call
        // fails the case. The banner row therefore lists the query that comes before the show.
        Calls expected;
    };
    const Case cases[] = {
        {"banner", [] { AdsManager::Instance()->ShowBannerAd("banner"); },
         {{"isShowBannerAd", "banner"}, {"showBannerAd", "banner"}}},
        {"banner removed", [] { AdsManager::Instance()->RemoveBannerAd("banner"); }, {{"removeBannerAd", "banner"}}},
        {"event", [] { AnalyseManager::Instance()->TrackEvent("LevelWin", TrackParams{{"level", "3"}}); },
         {{"trackEvent", "LevelWin", R"({"level":"3"})"}}},
        {"log-in", [] { AnalyseManager::Instance()->TrackLoginEvent(); }, {{"trackLogin"}}},
        {"track value", [] { AnalyseManager::Instance()->SetTrackValue("Scene", "GameScene12"); },
         {{"setTrackValue", "Scene", "GameScene12"}}},
        {"notification", [] { NotificationManager::Instance()->ScheduleNotification(3600, "Claim it!", "Mirelo", 1); },
         {{"scheduleNotification", "3600", "Claim it!", "Mirelo", "1"}}},
        {"notifications cancelled", [] { NotificationManager::Instance()->UnscheduleNotification(); },
         {{"unscheduleNotification"}}},
        {"share", [] { ShareManager::Instance()->Share("shot.png", "Look!"); }, {{"systemShare", "shot.png", "Look!"}}},
        {"mail", [] { ShareManager::Instance()->SendEmail("help@example.com", "Hello", "Device: x"); },
         {{"sendEmail", "help@example.com", "Hello", "Device: x"}}},
        {"store page", [] { ShareManager::Instance()->OpenMarket("com.example.mirelo"); },
         {{"openApplicationMarket", "com.example.mirelo"}}},
        {"vibration", [] {
             AudioPlayer::Instance()->Vibrate("0,40");
             AudioPlayer::Instance()->VibrateShort();
             AudioPlayer::Instance()->VibrateLong();
         },
         {{"vibrate", "0,40"}, {"vibrateShort"}, {"vibrateLong"}}},
        {"privacy check", [] { Utils::CheckGDPRPrivacy(); }, {{"checkGDPR"}}},
        {"social log-in", [] { AndroidUtils::Instance()->CallStatic("facebookLogin"); }, {{"facebookLogin"}}},
        {"social share", [] { AndroidUtils::Instance()->CallStatic("facebookShare", {"https://x.test/l/3", "", "Try it"}); },
         {{"facebookShare", "https://x.test/l/3", "", "Try it"}}},
    };
    // Taking the calls in each turn empties the record for the next row, so a row must make all
    // its calls before `act` returns.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(TakeCalls(), c.expected);
    }
    // Checked once for the whole table, since the log is not emptied between rows. A call that
    // failed in Java would leave its line here.
    EXPECT_EQ(LogsWith("JniBridge"), 0) << "no call failed";
}

TEST_F(JniBridgeTest, TheQueriesOfTheGameGetTheJavaClassAnswers) {
    struct Case {
        const char* method;
        std::string answer;
        std::function<std::string()> ask;
        std::string expected;
        Call call;
    };
    // Turns a bool into text so that yes/no queries and text queries share one table. The double's
    // "1" comes back as true and is compared as "yes", "0" as "no".
    auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
    const Case cases[] = {
        {"isShowBannerAd", "1", [&] { return yes(AdsManager::Instance()->IsShowBannerAds("banner")); }, "yes",
         {"isShowBannerAd", "banner"}},
        {"isShowNativeAd", "0", [&] { return yes(AdsManager::Instance()->IsShowNativeAd("ads")); }, "no",
         {"isShowNativeAd", "ads"}},
        {"isInterstitialAdReady", "1", [&] { return yes(AdsManager::Instance()->IsInterstitialAdReady("default")); },
         "yes", {"isInterstitialAdReady", "default"}},
        {"isRewardVideoReady", "0", [&] { return yes(AdsManager::Instance()->IsRewardVideoReady()); }, "no",
         {"isRewardVideoReady"}},
        {"isRemoteConfigReady", "1", [&] { return yes(RemoteConfigManager::Instance()->IsRemoteConfigReady()); }, "yes",
         {"isRemoteConfigReady"}},
        {"getRemoteConfig", "B", [] { return RemoteConfigManager::Instance()->GetRemoteConfig("lv"); }, "B",
         {"getRemoteConfig", "lv"}},
        {"getDeviceId", "a1b2-c3", [] { return Utils::GetDeviceIdNative(); }, "a1b2-c3", {"getDeviceId"}},
        {"getVersion", "2.4.0", [] { return Utils::GetVersion(); }, "2.4.0", {"getVersion"}},
        {"isNotchScreen", "1", [&] { return yes(Utils::IsNotchScreen()); }, "yes", {"isNotchScreen"}},
        {"isPad", "0", [&] { return yes(Utils::IsPad()); }, "no", {"isPad"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The answer is set before the question. Steering the double leaves no entry in its
        // record, which is why the take below expects the query alone.
        Answer(c.method, c.answer);
        EXPECT_EQ(c.ask(), c.expected);
        EXPECT_EQ(TakeCalls(), Calls{c.call});
    }
    EXPECT_EQ(LogsWith("JniBridge"), 0) << "no query failed";
}

// Hint pressed, video ready, the SDK plays it and answers from its own thread.
TEST_F(JniBridgeTest, ARewardedVideoFromPressToRewardRunsOnTheSdksThreeCallbacks) {
    struct Case {
        const char* what;
        bool skipped;
        bool unlocked;
    };
    // The skipped row goes first, so its check that nothing was unlocked can't meet a hint granted
    // by the other row.
    const Case cases[] = {{"skipped", true, false}, {"watched to the end", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Open(4), nullptr);
        // Drops the calls made while the level opened, so that the list below starts with the
        // press.
        TakeCalls();
        Answer("skipVideo", c.skipped ? "1" : "0");
        Scene()->OnHintClicked();
        // Asked whether a video is ready (the store, then the advert manager), then shown once.
        const Calls asked = Of(TakeCalls(), {"isRewardVideoReady", "showRewardVideoAd"});
        // One query and one show are the least there can be. The query may come more than once, so
        // the checks pin the first entry, the last entry and a single show instead of the whole
        // list.
        ASSERT_GE(asked.size(), 2u);
        EXPECT_EQ(asked.front(), Call{"isRewardVideoReady"});
        EXPECT_EQ(Of(asked, {"showRewardVideoAd"}), (Calls{{"showRewardVideoAd", "StoreMan"}}));
        EXPECT_EQ(asked.back().at(0), "showRewardVideoAd");

        AwaitCallbacks();   // all three are in the game's queue now, none delivered yet
        // Java has already sent the end of the video, yet the flag is still off: only a frame on
        // the main thread may change the game's state.
        EXPECT_FALSE(AdsManager::Instance()->enabledInterstitialAd) << "the video is on";
        App::RunFrames(1);  // the next frame delivers them, in order
        EXPECT_TRUE(AdsManager::Instance()->enabledInterstitialAd) << "onShowVideoAdEnd came last";
        App::RunSeconds(0.6);   // the store decides a moment after the end
        // The record and the visible hint must agree. With skipVideo at "1" both stay false, with
        // "0" both become true.
        EXPECT_EQ(Record()->IsItemUse(ItemType_HINT, LevelListType_Normal, 4), c.unlocked);
        EXPECT_EQ(Shown(Scene()->ndHintView), c.unlocked);
    }
}

TEST_F(JniBridgeTest, AnInterstitialEndsWithItsCallbackOnceTheSdkSaysItFinished) {
    AdsManager::Instance()->Init(0);   // no pacing wait
    int ended = 0;
    ASSERT_TRUE(AdsManager::Instance()->ShowInterstitial(AdsPlace_Pass, [&] { ++ended; }));
    const Calls asked = TakeCalls();
    // Guards the front() below, which is undefined on an empty list.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked.front(), (Call{"isInterstitialAdReady", "default"}));
    // Searched for anywhere in the list, because other calls of the game, such as analytics, may
    // stand around it.
    EXPECT_NE(std::find(asked.begin(), asked.end(), Call{"showInterstitalAd", "default"}), asked.end());
    AwaitCallbacks();
    EXPECT_EQ(ended, 0) << "answers wait for the main thread's next frame";
    App::RunFrames(1);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(AdsManager::Instance()->enabledInterstitialAd);
}

TEST_F(JniBridgeTest, AJavaExceptionOrAMissingMethodIsALoggedFailureThatAnswersNo) {
    // Each call adds one method to those that throw; the checks below rely on all three failing
    // together.
    Steer("throwOn", {"isRewardVideoReady"});
    Steer("throwOn", {"trackEvent"});
    Steer("throwOn", {"getRemoteConfig"});

    // The player presses the hint: no video, so the store says so and nothing is granted.
    ASSERT_NE(Open(4), nullptr);
    TakeCalls();
    Scene()->OnHintClicked();
    // A single query and no show: the exception counts as "not ready", so the game stops there and
    // doesn't go on to the advert.
    EXPECT_EQ(Of(TakeCalls(), {"isRewardVideoReady", "showRewardVideoAd"}), Calls{{"isRewardVideoReady"}});
    // The logged name carries the JNI signature, here no arguments and an int result, followed by
    // the Java exception's class and message.
    EXPECT_EQ(LogsWith("JniBridge isRewardVideoReady()I failed: java.lang.IllegalStateException: "
                       "the double was asked to fail in isRewardVideoReady"),
              1);
    EXPECT_FALSE(Record()->IsItemUse(ItemType_HINT, LevelListType_Normal, 4));

    // The press above has already logged failures of trackEvent, so the check further down
    // compares with this count instead of expecting exactly 1.
    const int trackFailures = LogsWith("JniBridge trackEvent");   // the store's "WatchRVRate" among them
    // A failed text query gives an empty string, just as a failed number query below gives 0.
    EXPECT_EQ(RemoteConfigManager::Instance()->GetRemoteConfig("lv"), "");
    AnalyseManager::Instance()->TrackEvent("LevelWin");
    EXPECT_EQ(LogsWith("JniBridge getRemoteConfig"), 1);
    EXPECT_EQ(LogsWith("JniBridge trackEvent"), trackFailures + 1);
    // Methods the class does not have, or has with other arguments.
    EXPECT_EQ(AndroidUtils::Instance()->CallStaticReturnInt("isFoldable"), 0);
    // The bridge looks the method up by the types of the arguments. Four texts ask for a version
    // taking four Strings, while the game's own call passes the delay and the id as numbers, so
    // the lookup fails although the name exists.
    AndroidUtils::Instance()->CallStatic("scheduleNotification", {"3600", "text", "title", "1"});
    EXPECT_EQ(LogsWith("JniBridge isFoldable()I failed: java.lang.NoSuchMethodError"), 1);
    EXPECT_EQ(LogsWith("JniBridge scheduleNotification(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                       "Ljava/lang/String;)V failed: java.lang.NoSuchMethodError"),
              1);

    // Nothing is left pending, and the next calls go through.
    EXPECT_FALSE(Env()->ExceptionCheck());
    Answer("getVersion", "2.4.0");
    EXPECT_EQ(Utils::GetVersion(), "2.4.0");
    // Removes the getVersion query from the record, so the comparison below sees one call.
    TakeCalls();
    NotificationManager::Instance()->UnscheduleNotification();
    EXPECT_EQ(TakeCalls(), Calls{{"unscheduleNotification"}});
}

TEST_F(JniBridgeTest, TextOfAnyScriptCrossesBothWaysUnchanged) {
    // The third text needs its explicit length of 10 (3 + 1 + 6 bytes): built from the bare
    // literal it would end at the zero byte as "nul", and the case would test nothing.
    const std::string texts[] = {
        "Wash the bear! \xF0\x9F\x90\xBB\xF0\x9F\x9B\x81",          // emoji, outside the basic plane
        "\xE6\xAF\x8F\xE6\x97\xA5\xE5\xA5\x96\xE5\x8A\xB1\xE5\xB7\xB2\xE5\xB0\xB1\xE7\xBB\xAA",   // Chinese
        std::string("nul\0inside", 10),                           // JNI's modified UTF-8 would mangle this
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ShareManager::Instance()->Share("shot.png", text);
        // The text fills two arguments of one call, with numbers on both sides, so a mix-up of
        // positions would show too.
        NotificationManager::Instance()->ScheduleNotification(60, text, text, 2);
        EXPECT_EQ(TakeCalls(), (Calls{{"systemShare", "shot.png", text}, {"scheduleNotification", "60", text, text, "2"}}));

        Answer("getRemoteConfig", text);
        EXPECT_EQ(RemoteConfigManager::Instance()->GetRemoteConfig("lv"), text);
        TakeCalls();

        // A value that none of the texts has: without it the empty text would pass even if the
        // callback never came.
        std::string received = "(none)";
        // Routed anew for each text, because the receiver holds a reference to this turn's
        // `received`.
        NativeCallBack::Route("onFacebookShareResponse", [&](const std::string& arg) { received = arg; });
        Steer("sendLater", {"onFacebookShareResponse", text});
        AwaitCallbacks();
        App::RunFrames(1);
        EXPECT_EQ(received, text);
    }
    // Broken UTF-8 from the game reaches Java as replacement characters, never as a crash.
    ShareManager::Instance()->Share("shot.png", "ok\xC3(\xFF");
    Calls calls = TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    // Traced by byte: C3 opens a two-byte character but "(" can't continue it, so C3 alone becomes
    // U+FFFD (EF BF BD) and "(" is kept. FF is never valid in UTF-8 and becomes a second U+FFFD.
    EXPECT_EQ(calls[0][2], "ok\xEF\xBF\xBD(\xEF\xBF\xBD");
}

TEST_F(JniBridgeTest, EveryCallbackReachesItsReceiverOnTheMainThread) {
    // The advert callbacks are played through in the two advert tests above; these are the others.
    bool remote = false;
    RemoteConfigManager::Instance()->SetRemoteConfigReceivedCallback([&] { remote = true; });
    std::map<std::string, std::string> social;
    // `name` is captured by value since the loop variable changes; `social` by reference, so both
    // receivers fill the same map under their own names.
    for (const char* name : {"onFacebookLoginResponse", "onFacebookShareResponse"})
        NativeCallBack::Route(name, [&social, name](const std::string& arg) { social[name] = arg; });

    // The remote-config callback is requested from the double directly, while the two social ones
    // are its replies to the game's own calls below.
    Steer("sendLater", {"onRemoteConfigReceived", ""});
    AndroidUtils::Instance()->CallStatic("facebookLogin");
    AndroidUtils::Instance()->CallStatic("facebookShare", {"https://x.test/l/3", "", "Try it"});
    AwaitCallbacks();
    EXPECT_FALSE(remote);
    App::RunFrames(1);
    EXPECT_TRUE(remote);
    ASSERT_EQ(social.size(), 2u);
    Json login;
    ASSERT_TRUE(ParseJson(social["onFacebookLoginResponse"], login, nullptr));
    // The default of true makes a reply without a "success" field fail as well.
    EXPECT_FALSE(login.value("success", true));
    EXPECT_NE(social["onFacebookShareResponse"].find("\"success\":false"), std::string::npos);
}

TEST_F(JniBridgeTest, ACallbackStormFromManyJavaThreadsArrivesWholeAndInOrderOnTheMainThread) {
    // 4 threads of 500 messages make 2000 in all.
    constexpr int kThreads = 4, kEach = 500;
    const std::thread::id main = std::this_thread::get_id();
    std::map<int, std::vector<int>> received;   // by sending thread, in delivery order
    int offThread = 0;
    NativeCallBack::Route("onFacebookShareResponse", [&](const std::string& arg) {
        if (std::this_thread::get_id() != main) ++offThread;
        // A message reads "thread:index": "2:17" adds 17 to the list of thread 2.
        size_t colon = arg.find(':');
        received[std::stoi(arg.substr(0, colon))].push_back(std::stoi(arg.substr(colon + 1)));
    });
    // The threads send while the game goes on drawing frames.
    Steer("storm", {"onFacebookShareResponse", kThreads, kEach});
    // Bounds the wait, so a lost message ends in failed size checks below and not in a test that
    // hangs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto count = [&] {
        size_t n = 0;
        for (auto& entry : received) n += entry.second.size();
        return n;
    };
    while (count() < size_t{kThreads * kEach} && std::chrono::steady_clock::now() < until) App::RunFrames(1);
    Steer("awaitStorm");
    // One more frame after the storm delivers what may still be queued, so a message sent twice
    // would show up in the sizes below.
    App::RunFrames(1);
    EXPECT_EQ(offThread, 0);
    ASSERT_EQ(received.size(), static_cast<size_t>(kThreads));
    for (auto& [thread, indices] : received) {
        SCOPED_TRACE(thread);
        ASSERT_EQ(indices.size(), static_cast<size_t>(kEach));
        // Index i at place i for all 500 rules out loss, repeats and reordering within a thread.
        // How the threads interleave is left open, as no order between them is promised.
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(indices[i], i);
    }
}

}  // namespace
