/*
 * Calls the analytics, remote config, notification, sharing and rating managers and checks what
 * reaches the SDK: the method, its arguments and the order of calls. The scripted bridge records
 * each call and gives back the answers a test sets; one test uses the desktop bridge with a config
 * file instead. News from the SDK travels the other way, through "NativeCallBack" to the callback
 * a manager holds. Call counts are exact, so they rely on the fresh bridge the fixture installs
 * before each test. The parsing of location answers is tested apart, without a game.
 */
#include "game/services/AnalyseManager.h"
#include "game/frame/GeoData.h"
#include "game/services/NotificationManager.h"
#include "game/services/RateManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/ShareManager.h"
#include "tests/game/services/SdkServicesFixture.h"

#include <limits>

namespace {

// The arguments of one recorded call as JSON ([3600, "text", ...]), so a table can list them.
Json ArgsOf(const ScriptedBridge::Call& call) {
    // Numbers stay numbers and text stays text, so a delay passed as "3600" would not equal 3600.
    // An argument that is not an int must be a string, or std::get throws.
    Json out = Json::array();
    for (const BridgeArg& a : call.args) {
        if (const auto* n = std::get_if<int>(&a)) out.push_back(*n);
        else out.push_back(std::get<std::string>(a));
    }
    return out;
}

TEST_F(SdkServicesTest, AnEventIsSentAsItsNameAndItsParametersInOrder) {
    struct Case {
        const char* what;
        // Kept as a function so that the event is sent only after the case has its own bridge and
        // an empty log.
        std::function<void()> track;
        const char* name;
        const char* params;
    };
    AnalyseManager* analytics = AnalyseManager::Instance();
    // An event without parameters still sends "{}", not empty text. In the case with two keys
    // "name" stays before "game", which sorting by key would turn round.
    const Case cases[] = {
        {"no parameters", [&] { analytics->TrackEvent("CrossShowed"); }, "CrossShowed", "{}"},
        {"no parameters, prefix ignored", [&] { analytics->TrackEvent("LevelWin", true); }, "LevelWin", "{}"},
        {"an empty map", [&] { analytics->TrackEvent("CrossClicked", TrackParams{}); }, "CrossClicked", "{}"},
        {"keys in the order given", [&] { analytics->TrackEvent("WatchRVSource", {{"name", "hint"}, {"game", "Mirelo"}}); },
         "WatchRVSource", R"({"name":"hint","game":"Mirelo"})"},
        {"text that needs escaping", [&] { analytics->TrackEvent("Say", {{"q", "a \"b\"\n"}}); }, "Say",
         R"({"q":"a \"b\"\n"})"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        UseScriptedBridge();
        logged.clear();
        k.track();
        const auto calls = Bridge()->CallsOf("trackEvent");
        ASSERT_EQ(calls.size(), 1u);
        // The parameters travel as one JSON text and are compared as text, so key order and
        // escaping count too.
        EXPECT_EQ(ArgsOf(calls[0]), Json::array({k.name, k.params}));
        EXPECT_TRUE(Logged(std::string("trackEvent:") + k.name + ",param:" + k.params));
    }
}

TEST_F(SdkServicesTest, TrackValuesAndTheLoginEventGoToTheSdk) {
    AnalyseManager::Instance()->SetTrackValue("Scene", "GameScene12");
    AnalyseManager::Instance()->TrackLoginEvent();
    const auto& calls = Bridge()->Calls();
    // Setting a value and logging in each make one call, and nothing else reaches the SDK.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "setTrackValue");
    EXPECT_EQ(ArgsOf(calls[0]), Json::array({"Scene", "GameScene12"}));
    EXPECT_EQ(calls[1].method, "trackLogin");
    EXPECT_TRUE(calls[1].args.empty());
}

TEST_F(SdkServicesTest, RemoteValuesAreReadFromTheSdkAndItsNewsReachesTheCallback) {
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    // Before the SDK has an answer, the values are not ready and a key reads as empty text, not as
    // an error.
    EXPECT_FALSE(remote->IsRemoteConfigReady());
    EXPECT_EQ(remote->GetRemoteConfig("lv"), "");
    Bridge()->SetAnswer("isRemoteConfigReady", 1);
    Bridge()->SetAnswer("getRemoteConfig", "B");
    EXPECT_TRUE(remote->IsRemoteConfigReady());
    EXPECT_EQ(remote->GetRemoteConfig("lv"), "B");
    EXPECT_EQ(ArgsOf(Bridge()->CallsOf("getRemoteConfig").back()), Json::array({"lv"}));

    // No callback yet: the news is dropped quietly.
    EXPECT_TRUE(Send("onRemoteConfigReceived"));
    int received = 0;
    remote->SetRemoteConfigReceivedCallback([&] { ++received; });
    EXPECT_TRUE(Send("onRemoteConfigReceived"));
    // Calling the manager directly has the same effect as the SDK's message, which makes two. The
    // news sent before the callback was set is not kept for later, or the count would be three.
    remote->OnRemoteConfigReceived();
    EXPECT_EQ(received, 2);
}

TEST_F(SdkServicesTest, RemoteValuesOfTheDesktopSdkArriveAfterTheFirstFrame) {
    // The file has to be in the data folder before the desktop SDK is made, and the callback set
    // before the first frame, which brings the news.
    data.Write("remote_config.json", R"({"lv": "C"})");
    AndroidUtils::SetBridge(AndroidUtils::MakeBridge("desktop"));
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    std::string group;
    // Reads the value inside the callback, which shows that it is already available when the news
    // arrives.
    remote->SetRemoteConfigReceivedCallback([&] { group = remote->GetRemoteConfig("lv"); });
    EXPECT_FALSE(remote->IsRemoteConfigReady());
    App::RunFrames(1);
    EXPECT_TRUE(remote->IsRemoteConfigReady());
    EXPECT_EQ(group, "C");
}

TEST_F(SdkServicesTest, NotificationsAreScheduledWithTheirDelayTextTitleAndBadge) {
    struct Case {
        int64_t delay;
        int expectedDelay;
    };
    // The SDK takes the delay as an int, so it is held between 0 and 2147483647. Cut to 32 bits, 2
    // to the power of 40 would become 0 and the notification would come at once.
    const Case cases[] = {
        {3600, 3600},
        {30 * 86400, 30 * 86400},
        {-5, 0},                                                              // overdue: now
        {int64_t{1} << 40, std::numeric_limits<int>::max()},                  // no wrap-around
    };
    NotificationManager* notifications = NotificationManager::Instance();
    notifications->RegisterNotification();
    for (const Case& k : cases)
        notifications->ScheduleNotification(k.delay, "Daily Bonus is ready, come to claim it!", "Mirelo", 1);
    notifications->UnscheduleNotification();

    const auto& calls = Bridge()->Calls();
    // Four schedules and one cancel make five calls; registering asks nothing of the SDK.
    ASSERT_EQ(calls.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(calls[i].method, "scheduleNotification");
        EXPECT_EQ(ArgsOf(calls[i]),
                  Json::array({cases[i].expectedDelay, "Daily Bonus is ready, come to claim it!", "Mirelo", 1}));
    }
    EXPECT_EQ(calls.back().method, "unscheduleNotification");
}

TEST_F(SdkServicesTest, SharingMailAndTheStorePageGoToTheSdk) {
    ShareManager* share = ShareManager::Instance();
    share->Share("Screenshot.png", "Look at my bathroom!");
    share->SendEmail("support@example.com", "Feedback", "Model: Desktop");
    share->OpenMarket("com.example.mirelo");
    EXPECT_TRUE(RateManager::Instance()->LaunchAppReview());

    const auto& calls = Bridge()->Calls();
    ASSERT_EQ(calls.size(), 3u);   // the review prompt asks the SDK nothing
    EXPECT_EQ(calls[0].method, "systemShare");
    EXPECT_EQ(ArgsOf(calls[0]), Json::array({"Screenshot.png", "Look at my bathroom!"}));
    EXPECT_EQ(calls[1].method, "sendEmail");
    EXPECT_EQ(ArgsOf(calls[1]), Json::array({"support@example.com", "Feedback", "Model: Desktop"}));
    EXPECT_EQ(calls[2].method, "openApplicationMarket");
    EXPECT_EQ(ArgsOf(calls[2]), Json::array({"com.example.mirelo"}));
}

}  // namespace

namespace {

TEST(GeoData, KeysAreMatchedWithoutRegardToCaseAndOnlySuccessCounts) {
    GeoData geo;
    // "COUNTRYCODE" fills CountryCode and "ipAddress" fills IpAddress, whatever the case of their
    // letters.
    ASSERT_TRUE(GeoData::Parse(R"({"status":"success","Country":"Germany","COUNTRYCODE":"DE","ipAddress":"203.0.113.7"})", geo));
    EXPECT_TRUE(geo.IsSuccess());
    EXPECT_EQ(geo.Country, "Germany");
    EXPECT_EQ(geo.CountryCode, "DE");
    EXPECT_EQ(geo.IpAddress, "203.0.113.7");

    // Parse returns true for a readable object even when its status is "fail"; IsSuccess tells the
    // two apart, so callers need both.
    ASSERT_TRUE(GeoData::Parse(R"({"status":"fail","message":"private range","countryCode":7})", geo));
    EXPECT_FALSE(geo.IsSuccess());
    EXPECT_EQ(geo.CountryCode, "");   // not text: not taken, and nothing of the earlier answer is left

    // Text that is not JSON and JSON that is not an object both fail, and a failed parse leaves
    // the target as it was.
    GeoData untouched{"success", "France", "FR", ""};
    EXPECT_FALSE(GeoData::Parse("<html>busy</html>", untouched));
    EXPECT_FALSE(GeoData::Parse(R"(["success"])", untouched));
    EXPECT_EQ(untouched.CountryCode, "FR");
}

}  // namespace
