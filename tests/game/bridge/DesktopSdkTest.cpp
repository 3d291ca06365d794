#include "game/bridge/DesktopSdk.h"

#include "engine/core/Time.h"
#include "game/bridge/AndroidUtils.h"
#include "tests/game/bridge/ServicesFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>

namespace {

class DesktopSdkTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The advert is made without its shipped view here, so the tests call CloseClicked
        // directly instead of pressing a button.
        AndroidUtils::SetBridge(std::make_unique<DesktopSdk>(DesktopSdk::Options{.advertView = false}));
        sdk = AndroidUtils::Instance();
        desktop = AndroidUtils::BridgeAs<DesktopSdk>();
        ASSERT_NE(desktop, nullptr);
    }
    // Parses the file line by line. A line that is not JSON fails the test with its text but still
    // adds an entry, and a file that cannot be opened gives an empty list, which the callers' size
    // checks catch.
    std::vector<Json> ReadLines(const std::string& file) {
        std::vector<Json> lines;
        std::ifstream in(temp.path + "/" + file);
        for (std::string line; std::getline(in, line);) {
            Json j;
            EXPECT_TRUE(ParseJson(line, j, nullptr)) << line;
            lines.push_back(j);
        }
        return lines;
    }

    AndroidUtils* sdk = nullptr;
    // Borrowed from AndroidUtils, which owns the bridge. After another SetBridge this pointer must
    // not be used, while sdk goes on working with the new bridge.
    DesktopSdk* desktop = nullptr;
};

TEST_F(DesktopSdkTest, AdvertsAnswerAsThePhoneSdkDoes) {
    struct Case {
        const char* what;
        const char* show;
        double closeAfter;   // seconds on screen before the player presses the button
        CallbackLog expected;
    };
    // The countdown lasts five seconds: closing at 5.2 counts as watched to the end, closing at
    // 2.0 as skipped. An interstitial reports no skip, so it has just the one case after the
    // countdown.
    const Case cases[] = {
        {"rewarded video watched to the end", "showRewardVideoAd", 5.2,
         {{"onShowVideoAdBegin", ""}, {"onVideoAdFinished", R"({"isSkipped":false})"}, {"onShowVideoAdEnd", ""}}},
        {"rewarded video closed early", "showRewardVideoAd", 2.0,
         {{"onShowVideoAdBegin", ""}, {"onVideoAdFinished", R"({"isSkipped":true})"}, {"onShowVideoAdEnd", ""}}},
        {"interstitial after the countdown", "showInterstitalAd", 5.2,
         {{"onShowInterstitialAdStart", ""}, {"onInterstitialAdFinished", R"({"channelName":"desktop"})"}}},
    };
    ScopedEnv interstitials("MIRELO_DESKTOP_INTERSTITIALS", "on");   // a desktop build has them off
    RecordCallbacks({"onShowInterstitialAdStart", "onInterstitialAdFinished", "onShowVideoAdBegin", "onVideoAdFinished",
                     "onShowVideoAdEnd"});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        received.clear();
        // Asked anew in each round, this also shows that the advert of the round before no longer
        // blocks the next one.
        ASSERT_EQ(sdk->CallStaticReturnInt("isRewardVideoReady"), 1);
        ASSERT_EQ(sdk->CallStaticReturnInt("isInterstitialAdReady", {"default"}), 1);
        sdk->CallStatic(k.show, {"StoreMan"});
        AdvertOverlay* advert = desktop->CurrentAdvert();
        ASSERT_NE(advert, nullptr);
        // No second advert over the first.
        EXPECT_EQ(sdk->CallStaticReturnInt("isRewardVideoReady"), 0);
        App::RunSeconds(k.closeAfter);
        ASSERT_FALSE(received.empty());
        EXPECT_EQ(received.size(), 1u);   // only the start so far
        advert->CloseClicked();
        // Compared before any frame has run, so the closing answers must be sent from within
        // CloseClicked.
        EXPECT_EQ(received, k.expected);
        App::RunFrames(1);
        EXPECT_EQ(desktop->CurrentAdvert(), nullptr);
        EXPECT_EQ(received, k.expected);   // nothing more once it is gone
    }
}

TEST_F(DesktopSdkTest, AnInterstitialCannotBeClosedBeforeItsCountdownEnds) {
    RecordCallbacks({"onShowInterstitialAdStart", "onInterstitialAdFinished"});
    sdk->CallStatic("showInterstitalAd", {"default"});
    AdvertOverlay* advert = desktop->CurrentAdvert();
    ASSERT_NE(advert, nullptr);
    App::RunSeconds(4.5);
    // At 4.5 seconds half a second is left, which rounds up to 1, so the click that follows must
    // have no effect.
    EXPECT_EQ(advert->SecondsLeft(), 1);
    advert->CloseClicked();
    EXPECT_EQ(received, (CallbackLog{{"onShowInterstitialAdStart", ""}}));
    // This brings the total to 5.1 seconds, just past the end of the countdown.
    App::RunSeconds(0.6);
    EXPECT_EQ(advert->SecondsLeft(), 0);
    EXPECT_TRUE(advert->CanClose());
    advert->CloseClicked();
    advert->CloseClicked();   // a double click reports once
    // The two entries are the start and a single finish.
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(DesktopSdkTest, TheCountdownRunsOnRealTimeWhileTheGameIsPaused) {
    sdk->CallStatic("showRewardVideoAd", {"StoreMan"});
    // A scale of zero stops game time, as a pause does. 360 frames are six seconds at 60 frames a
    // second, more than the countdown needs. The scale is global, so it goes back to 1 before any
    // check can end the test.
    Time::timeScale = 0;
    App::RunFrames(6 * 60);
    Time::timeScale = 1;
    ASSERT_NE(desktop->CurrentAdvert(), nullptr);
    EXPECT_TRUE(desktop->CurrentAdvert()->CountdownDone());
}

TEST_F(DesktopSdkTest, AnalyticsAreAppendedAsJsonLinesInTheDataFolder) {
    sdk->CallStatic("trackEvent", {"WatchISRate", R"({"result":"win"})"});
    sdk->CallStatic("trackEvent", {"LevelWin", "{}"});
    sdk->CallStatic("setTrackValue", {"Scene", "GameScene12"});
    // Text that does not parse as JSON must not be lost or break the line: it is stored as a plain
    // string.
    sdk->CallStatic("trackEvent", {"Odd", "not json"});
    std::vector<Json> lines = ReadLines(DesktopSdk::kAnalyticsFile);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "WatchISRate");
    // Comparing the dump shows that the parameters were stored as a nested object. Had they been
    // kept as text, the dump would be a quoted string with escaped quotes.
    EXPECT_EQ(lines[0]["params"].dump(), R"({"result":"win"})");
    EXPECT_EQ(lines[1]["params"].dump(), "{}");
    EXPECT_EQ(lines[2]["key"], "Scene");
    EXPECT_EQ(lines[2]["value"], "GameScene12");
    EXPECT_EQ(lines[3]["params"], "not json");
    for (const Json& line : lines) EXPECT_TRUE(line["time"].is_number_integer());
    // A new run appends to the same file.
    DesktopSdk again(DesktopSdk::Options{.advertView = false});
    // The first bridge wrote four lines, so five afterwards means the new one neither emptied the
    // file nor started another.
    again.CallStatic("trackLogin", {});
    EXPECT_EQ(ReadLines(DesktopSdk::kAnalyticsFile).size(), 5u);
    // What the player did is theirs alone, as the log is.
    struct stat st {};
    ASSERT_EQ(::stat((temp.path + "/" + DesktopSdk::kAnalyticsFile).c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions: 0600 is read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DesktopSdkTest, AnalyticsNeverWriteThroughALink) {
    const std::string target = temp.path + "/not-analytics";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // link is made.
    std::ofstream(target) << "mine\n";
    // The link has to be in place before the first event. symlink fails if the name is taken, so
    // this also shows that making the bridge does not create the file.
    ASSERT_EQ(::symlink(target.c_str(), (temp.path + "/" + DesktopSdk::kAnalyticsFile).c_str()), 0);
    sdk->CallStatic("trackEvent", {"LevelWin", "{}"});
    std::ifstream in(target);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "mine\n");
}

TEST_F(DesktopSdkTest, TheDeviceIdIsAUuidThatSurvivesARestart) {
    const std::string id = sdk->CallStaticReturnStr("getDeviceId");
    // This is the form of a random (version 4) UUID: the third group begins with 4 and the fourth
    // with 8, 9, a or b. regex_match has to cover the whole string, so nothing may stand before or
    // after it.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))) << id;
    EXPECT_EQ(sdk->CallStaticReturnStr("getDeviceId"), id);
    // Restart: the store is closed and opened again, a new bridge reads the same id.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(temp.path + "/prefs.db"));
    // A new bridge has no id in memory from the first one, so the same answer can only come from
    // the reopened store.
    DesktopSdk restarted(DesktopSdk::Options{.advertView = false});
    EXPECT_EQ(restarted.CallStaticReturnStr("getDeviceId", {}), id);
    // Another machine (another store) has another id.
    TempFolder other;
    ASSERT_TRUE(Prefs::Open(other.path + "/prefs.db"));
    DesktopSdk elsewhere(DesktopSdk::Options{.advertView = false});
    EXPECT_NE(elsewhere.CallStaticReturnStr("getDeviceId", {}), id);
}

TEST_F(DesktopSdkTest, MailAndTheStorePageOpenAsSafeAddresses) {
    std::vector<std::string> opened;
    // The hook collects addresses instead of opening them, and returns true to report success. It
    // refers to a local vector and is taken out again in the fixture's TearDown.
    SetOpenUrlHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // In the subject and body, characters with a meaning in an address are escaped: & becomes %26,
    // so it cannot begin another field, a line break becomes %0A, and ü becomes its two UTF-8
    // bytes, %C3%BC.
    sdk->CallStatic("sendEmail", {"support@example.org", "Feedback & ideas",
                                  "My problem/suggestion is:\n\nVersion=1.0.0\nRegion=Zürich"});
    // The ? and = are escaped too, so the cc stays part of the one address and adds no second
    // recipient.
    sdk->CallStatic("sendEmail", {"a@example.org?cc=b@example.org", "Hi", ""});
    sdk->CallStatic("sendEmail", {"", "no address set", ""});
    sdk->CallStatic("openApplicationMarket", {"com.example.mirelo"});
    // Each is refused for its form: empty, a single part without a dot, a slash, an ampersand, a
    // leading dot, an empty part between dots, and a part that begins with a digit.
    for (const char* refused : {"", "com", "com.example/../x", "com.example&x=1", ".com.x", "com..x", "1com.x"})
        sdk->CallStatic("openApplicationMarket", {refused});
    // Eleven calls lead to three addresses. The mail without a recipient and the seven refused
    // names open nothing.
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "mailto:support@example.org?subject=Feedback%20%26%20ideas&body=My%20problem%2Fsuggestion%20is%3A"
                          "%0A%0AVersion%3D1.0.0%0ARegion%3DZ%C3%BCrich",
                          "mailto:a@example.org%3Fcc%3Db@example.org?subject=Hi&body=",
                          "https://play.google.com/store/apps/details?id=com.example.mirelo",
                      }));
}

TEST_F(DesktopSdkTest, RemoteConfigurationIsReadFromTheDataFolderAfterTheFirstFrame) {
    struct Case {
        const char* what;
        const char* file;   // nullptr: no file
        std::string lv, count;
    };
    const Case cases[] = {
        {"a file of values", R"({"lv": "B", "count": 3})", "B", "3"},
        {"no file", nullptr, "", ""},
        {"a broken file", R"({"lv": )", "", ""},
        {"not an object", R"(["lv"])", "", ""},
    };
    RecordCallbacks({"onRemoteConfigReceived"});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        received.clear();
        // Clears the file of the round before. remove does not fail when there is none, as in the
        // first round.
        std::filesystem::remove(temp.path + "/" + DesktopSdk::kRemoteConfigFile);
        if (k.file) temp.Write(DesktopSdk::kRemoteConfigFile, k.file);
        // Every round needs a new bridge, since one bridge announces its configuration only once.
        AndroidUtils::SetBridge(std::make_unique<DesktopSdk>(DesktopSdk::Options{.advertView = false}));
        EXPECT_EQ(sdk->CallStaticReturnInt("isRemoteConfigReady"), 0);
        App::RunFrames(1);
        EXPECT_EQ(sdk->CallStaticReturnInt("isRemoteConfigReady"), 1);
        // The announcement comes even when the file is missing or broken, so a game waiting for it
        // goes on with empty values.
        EXPECT_EQ(received, (CallbackLog{{"onRemoteConfigReceived", ""}}));
        EXPECT_EQ(sdk->CallStaticReturnStr("getRemoteConfig", {"lv"}), k.lv);
        EXPECT_EQ(sdk->CallStaticReturnStr("getRemoteConfig", {"count"}), k.count);
        EXPECT_EQ(sdk->CallStaticReturnStr("getRemoteConfig", {"missing"}), "");
        App::RunFrames(2);
        EXPECT_EQ(received.size(), 1u);   // announced once
    }
}

TEST_F(DesktopSdkTest, DeviceFactsAndBannersOfADesktop) {
    EXPECT_EQ(sdk->CallStaticReturnInt("isNotchScreen"), 0);
    EXPECT_EQ(sdk->CallStaticReturnInt("isPad"), 0);
    EXPECT_EQ(sdk->CallStaticReturnStr("getVersion"), DesktopSdk::kVersion);
    EXPECT_EQ(sdk->CallStaticReturnInt("isShowBannerAd", {"bottom"}), 0);
    sdk->CallStatic("showBannerAd", {"bottom"});
    EXPECT_EQ(sdk->CallStaticReturnInt("isShowBannerAd", {"bottom"}), 1);
    // Banners are tracked by position: showing the bottom one leaves the top one off.
    EXPECT_EQ(sdk->CallStaticReturnInt("isShowBannerAd", {"top"}), 0);
    sdk->CallStatic("removeBannerAd", {"bottom"});
    EXPECT_EQ(sdk->CallStaticReturnInt("isShowBannerAd", {"bottom"}), 0);
    EXPECT_EQ(sdk->CallStaticReturnInt("isShowNativeAd", {"ads"}), 0);
}

TEST_F(DesktopSdkTest, SocialLogInAnswersAsAFailureInALaterFrame) {
    RecordCallbacks({"onFacebookLoginResponse"});
    sdk->CallStatic("facebookLogin");
    // The answer must not arrive inside the call itself, so the caller can finish its own work
    // first.
    EXPECT_TRUE(received.empty());
    App::RunFrames(1);
    ASSERT_EQ(received.size(), 1u);
    Json answer;
    ASSERT_TRUE(ParseJson(received[0].second, answer, nullptr));
    EXPECT_EQ(answer["success"], false);
    EXPECT_EQ(answer["token"], "");
}

}  // namespace
