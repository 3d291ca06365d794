/*
 * Covers the bridge that stands in for the SDK in scripted runs: it answers queries with values
 * set beforehand and records the calls made to it. Answers can be set from code or from a replay
 * step, and a step can also send a callback into the game. The record is read in two ways, as a
 * full list and as a dump of what is new since the last one. The tests at the end check how a
 * bridge is chosen by name and what the game gets from the empty and the default one.
 */
#include "game/bridge/ScriptedBridge.h"

#include "engine/host/ReplayDriver.h"
#include "game/bridge/AndroidUtils.h"

#include <sstream>
#include "tests/game/bridge/ServicesFixture.h"

namespace {

class ScriptedBridgeTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        AndroidUtils::SetBridge(std::make_unique<ScriptedBridge>());
        bridge = AndroidUtils::BridgeAs<ScriptedBridge>();
        ASSERT_NE(bridge, nullptr);
    }
    ScriptedBridge* bridge = nullptr;
};

TEST_F(ScriptedBridgeTest, AnswersWhatTheScriptSetAndNoOrEmptyOtherwise) {
    AndroidUtils* sdk = AndroidUtils::Instance();
    // A query without a set answer gives 0 or the empty text, so a script needs to name only what
    // it cares about.
    EXPECT_EQ(sdk->CallStaticReturnInt("isRewardVideoReady"), 0);
    EXPECT_EQ(sdk->CallStaticReturnStr("getRemoteConfig", {"lv"}), "");
    bridge->SetAnswer("isRewardVideoReady", 1);
    bridge->SetAnswer("getRemoteConfig", std::string("B"));
    // Answers are converted to the type asked for: the number 7 reads as the text "7", and the
    // text "2" below reads as the number 2.
    bridge->SetAnswer("getVersion", 7);
    bridge->SetAnswer("isPad", std::string("2"));
    EXPECT_EQ(sdk->CallStaticReturnInt("isRewardVideoReady"), 1);
    EXPECT_EQ(sdk->CallStaticReturnStr("getRemoteConfig", {"lv"}), "B");
    EXPECT_EQ(sdk->CallStaticReturnStr("getVersion"), "7");
    EXPECT_EQ(sdk->CallStaticReturnInt("isPad"), 2);
}

TEST_F(ScriptedBridgeTest, EveryCallIsRecordedAndDumpedOnce) {
    AndroidUtils* sdk = AndroidUtils::Instance();
    sdk->CallStatic("trackEvent", {"LevelWin", R"({"level":"3"})"});
    sdk->CallStatic("scheduleNotification", {3600, "Daily Bonus is ready, come to claim it!", "Mirelo", 1});
    // Queries are recorded like plain calls, so this is the third entry of the dump.
    sdk->CallStaticReturnInt("isInterstitialAdReady", {"default"});
    ASSERT_EQ(bridge->CallsOf("trackEvent").size(), 1u);
    EXPECT_EQ(std::get<std::string>(bridge->CallsOf("trackEvent")[0].args[1]), R"({"level":"3"})");
    // The exact text is compared, so the order of calls and of keys counts. Numbers stay bare,
    // while the event's parameters are a string argument and appear with escaped quotes.
    EXPECT_EQ(bridge->TakeCallsSinceLastDump().dump(),
              R"([{"method":"trackEvent","args":["LevelWin","{\"level\":\"3\"}"]},)"
              R"({"method":"scheduleNotification","args":[3600,"Daily Bonus is ready, come to claim it!","Mirelo",1]},)"
              R"({"method":"isInterstitialAdReady","args":["default"]}])");
    EXPECT_EQ(bridge->TakeCallsSinceLastDump().dump(), "[]");
    sdk->CallStatic("vibrateShort");
    EXPECT_EQ(bridge->TakeCallsSinceLastDump().dump(), R"([{"method":"vibrateShort","args":[]}])");
    // Dumping moves only the mark for the next dump. The full list keeps all four calls, the three
    // dumped first and vibrateShort.
    EXPECT_EQ(bridge->Calls().size(), 4u);
}

TEST_F(ScriptedBridgeTest, AScriptStepSetsSeveralAnswersAndRefusesOtherValues) {
    std::string error;
    Json step;
    ASSERT_TRUE(ParseJson(R"({"isRewardVideoReady": 1, "getRemoteConfig": "A", "isPad": true})", step, nullptr));
    EXPECT_TRUE(bridge->SetAnswers(step, error)) << error;
    EXPECT_EQ(AndroidUtils::Instance()->CallStaticReturnInt("isRewardVideoReady"), 1);
    EXPECT_EQ(AndroidUtils::Instance()->CallStaticReturnStr("getRemoteConfig", {"lv"}), "A");
    // A JSON true is taken as 1.
    EXPECT_EQ(AndroidUtils::Instance()->CallStaticReturnInt("isPad"), 1);
    // An answer has to be a whole number, a text or a boolean. A list, null and a fraction are
    // refused, and so is a step that is not an object of names and values.
    for (const char* bad : {R"({"isPad": [1]})", R"({"isPad": null})", R"({"isPad": 1.5})", R"(["isPad"])"}) {
        ASSERT_TRUE(ParseJson(bad, step, nullptr));
        // Cleared each time, so the message checked below must come from this value and not from
        // the one before.
        error.clear();
        EXPECT_FALSE(bridge->SetAnswers(step, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST_F(ScriptedBridgeTest, ReplayStepsSetAnswersAndDeliverCallbacks) {
    ScriptedBridge::InstallReplaySteps();
    RecordCallbacks({"onVideoAdFinished", "onShowVideoAdEnd"});
    std::ostringstream out;
    std::string error;
    // Runs one script line as the replay would. The error is emptied first, so after a call it
    // belongs to that step alone.
    auto run = [&](const char* line) {
        Json step;
        EXPECT_TRUE(ParseJson(line, step, nullptr)) << line;
        error.clear();
        return ReplayDriver::RunStep(step, out, error);
    };
    EXPECT_TRUE(run(R"({"bridge": {"isRewardVideoReady": 1}})")) << error;
    EXPECT_EQ(AndroidUtils::Instance()->CallStaticReturnInt("isRewardVideoReady"), 1);
    // The argument is the SDK's text; an object in the script stands for its JSON text.
    EXPECT_TRUE(run(R"({"callback": "onVideoAdFinished", "arg": {"isSkipped": false}})")) << error;
    EXPECT_TRUE(run(R"({"callback": "onShowVideoAdEnd"})")) << error;
    // The object reached the game as compact JSON text, and a callback step without an argument
    // delivers the empty text.
    EXPECT_EQ(received, (CallbackLog{{"onVideoAdFinished", R"({"isSkipped":false})"}, {"onShowVideoAdEnd", ""}}));
    // A callback's name has to be a text, so the step fails instead of converting the number.
    EXPECT_FALSE(run(R"({"callback": 3})"));
    EXPECT_FALSE(run(R"({"bridge": {"isPad": [1]}})"));
    // Another bridge cannot be scripted.
    AndroidUtils::SetBridge(AndroidUtils::MakeBridge("none"));
    EXPECT_FALSE(run(R"({"bridge": {"isPad": 1}})"));
    // The message has to say which bridge is needed, so the script's author can tell a wrong
    // bridge from a wrong value.
    EXPECT_NE(error.find("scripted"), std::string::npos) << error;
    ReplayDriver::Reset();
}

TEST(AndroidUtilsBridges, TheBridgeIsChosenByName) {
    EXPECT_EQ(AndroidUtils::MakeBridge("desktop")->Name(), "desktop");
    EXPECT_EQ(AndroidUtils::MakeBridge("none")->Name(), "none");
    EXPECT_EQ(AndroidUtils::MakeBridge("scripted")->Name(), "scripted");
    std::string error;
    // An unknown name gives no bridge and a message listing the names that can be used. The
    // message is optional, as the call with the empty name shows.
    EXPECT_EQ(AndroidUtils::MakeBridge("bluetooth", &error), nullptr);
    EXPECT_EQ(error, "unknown bridge bluetooth (desktop, none, scripted or jni)");
    EXPECT_EQ(AndroidUtils::MakeBridge(""), nullptr);
    // "jni" starts a Java VM: its tests run in a process of their own (test_jni).
}

TEST_F(ServicesTest, WithoutTheSdkQueriesAnswerNoAndCallsAreDropped) {
    // This bridge takes every call and does nothing with it, so the game can run without an SDK
    // and needs no checks of its own.
    AndroidUtils::SetBridge(AndroidUtils::MakeBridge("none"));
    AndroidUtils* sdk = AndroidUtils::Instance();
    sdk->CallStatic("showRewardVideoAd", {"StoreMan"});
    EXPECT_EQ(sdk->CallStaticReturnInt("isRewardVideoReady"), 0);
    EXPECT_EQ(sdk->CallStaticReturnStr("getDeviceId"), "");
}

TEST_F(ServicesTest, WithNoBridgeChosenTheDesktopStandInIsOpened) {
    // The fixture picks no bridge, so asking for one has to open the default.
    EXPECT_EQ(AndroidUtils::Instance()->Bridge()->Name(), "desktop");
}

}  // namespace
