// A whole run as a new player plays it, from the first scene: tests/data/replays/whole_run.jsonl
// played through the replay driver as `mirelo --replay` plays it, its dumps read stage by stage.
#include "engine/platform/Prefs.h"
#include "game/config/ConfigMan.h"
#include "game/frame/AudioPlayer.h"
#include "game/gameplay/GameMan.h"
#include "game/gameplay/GameStep.h"
#include "game/gameplay/MireloGameScene.h"
#include "game/player/PlayerMan.h"
#include "game/screens/MireloSuccessComponent.h"
#include "tests/game/TestGame.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class WholeRunTest : public TestGame {
protected:
    // Plays the script from the first scene; its dumps in order.
    std::vector<Json> Play() {
        // Every draw of the game answers its highest value: the advert's multiplier is 20.
        GameMan::Instance()->random = [](int, int highest) { return highest; };
        EXPECT_TRUE(SceneManager::LoadSceneNow(kFirstScene));
        return RunReplayScript("whole_run.jsonl");
    }
    static std::vector<std::string> Dialogs(const Json& dump) {
        std::vector<std::string> names;
        if (dump.contains("dialogs"))
            for (const Json& n : dump["dialogs"]) names.push_back(n.get<std::string>());
        return names;
    }
    static int Item(const Json& dump, const char* kind) {
        if (!dump.contains("player") || !dump["player"]["itemMap"].is_object()) return -1;
        return dump["player"]["itemMap"].value(kind, -1);
    }
    // The analytics events the run sent, as "name" or "name param-json".
    std::vector<std::string> TrackedEvents() {
        std::vector<std::string> events;
        for (const ScriptedBridge::Call& c : Bridge()->CallsOf("trackEvent"))
            events.push_back(NativeBridge::ArgText(c.args, 0) + " " + NativeBridge::ArgText(c.args, 1));
        return events;
    }
};

TEST_F(WholeRunTest, ANewPlayerReachesLevelFiveAndLooksAroundTheScreens) {
    const std::vector<Json> dumps = Play();
    ASSERT_FALSE(HasFailure());

    // Where the game stands after each stage: scene, game step, open dialogs.
    struct Stage {
        const char* label;
        const char* scene;
        int gameStep;   // -1: no game scene
        std::vector<std::string> dialogs;
        int currentLevel;
    };
    const std::vector<Stage> stages = {
        {"level 1", "GameScene", GameStep_Draw, {}, 1},
        {"level 1 won", "GameScene", GameStep_Win, {"SuccessView"}, 2},
        {"level 2", "GameScene", GameStep_Draw, {}, 2},
        {"level 2 hint", "GameScene", GameStep_Draw, {}, 2},
        {"level 2 won", "GameScene", GameStep_Win, {"SuccessView"}, 3},
        {"level 3", "GameScene", GameStep_Draw, {"RateView"}, 3},   // frontier level 3 asks for a rating
        {"level 3 wrong line", "GameScene", GameStep_Draw, {}, 3},
        {"level 3 stepped back", "GameScene", GameStep_Draw, {}, 3},
        {"level 3 won", "GameScene", GameStep_Win, {"SuccessView"}, 4},
        {"level 4", "GameScene", GameStep_Draw, {}, 4},
        {"level 4 won", "GameScene", GameStep_Win, {"SuccessView"}, 5},
        {"level 5", "GameScene", GameStep_Draw, {}, 5},
        {"home", "StartScene", -1, {"DailyBonus"}, 5},
        {"daily bonus", "StartScene", -1, {}, 5},
        {"levels page 2", "LevelScene", -1, {}, 5},
        {"daily bonus day 2", "StartScene", -1, {}, 5},
        {"settings", "StartScene", -1, {"SettingView"}, 5},
        {"end", "StartScene", -1, {}, 5},
        {"background", "StartScene", -1, {}, 5},
        {"back", "StartScene", -1, {}, 5},
    };
    for (const Stage& s : stages) {
        const Json& d = Dump(dumps, s.label);
        EXPECT_EQ(d.value("scene", std::string()), s.scene) << s.label;
        if (s.gameStep >= 0) EXPECT_EQ(d.value("gameStep", -1), s.gameStep) << s.label;
        else EXPECT_FALSE(d.contains("gameStep")) << s.label << ": a game scene outlived its scene";
        EXPECT_EQ(Dialogs(d), s.dialogs) << s.label;
        EXPECT_EQ(d["game"].value("currentLevel", 0), s.currentLevel) << s.label;
        EXPECT_EQ(d["game"].value("failCount", -1), 0) << s.label << ": no level of the run failed";
    }

    // The helping items: the one hint of a new player spent on level 2 and unlocked there for good;
    // one of the three step-backs taken on level 3 (a finished line was there to take back).
    EXPECT_EQ(Item(Dump(dumps, "level 2"), "HINT"), 1);
    EXPECT_EQ(Item(Dump(dumps, "level 2 hint"), "HINT"), 0);
    EXPECT_TRUE(Dump(dumps, "level 2 hint")["player"]["itemUseDict"]["HINT"].value("2", false));
    EXPECT_EQ(Item(Dump(dumps, "level 3 wrong line"), "STEP_BACK"), 3);
    EXPECT_EQ(Item(Dump(dumps, "level 3 stepped back"), "STEP_BACK"), 2);
    EXPECT_EQ(Dump(dumps, "levels page 2").value("levelPage", -1), 1) << "the right arrow turned to levels 7-12";

    // Diamonds, stage by stage. A new player has 0; each frontier level won pays its reward of 5 when
    // collected (levels 1, 2, 3: 5, 10, 15); on level 4 the advert's multiplier (20, the highest draw)
    // replaces the reward: 20 x 5 = 100, not 100 + 5. Back home, day 1 of the daily bonus gives 20.
    // Nothing is spent. 15 + 100 + 20 = 135.
    const int reward = MireloSuccessComponent::LevelReward;
    const int multiplier = 20;
    const int dayOne = 20;
    EXPECT_EQ(Dump(dumps, "level 2")["player"].value("diamonds", -1), 1 * reward);
    EXPECT_EQ(Dump(dumps, "level 3")["player"].value("diamonds", -1), 2 * reward);
    EXPECT_EQ(Dump(dumps, "level 4")["player"].value("diamonds", -1), 3 * reward);
    EXPECT_EQ(Dump(dumps, "level 4 won")["player"].value("diamonds", -1), 3 * reward) << "paid before collecting";

    EXPECT_EQ(Dump(dumps, "daily bonus")["player"].value("lastClaimDailyBonusId", -1), 1);
    // The clock step moved the wall clock a day on: day 2, a hint, claimed 86 400 s after day 1.
    const Json& dayTwo = Dump(dumps, "daily bonus day 2")["player"];
    EXPECT_EQ(dayTwo.value("lastClaimDailyBonusId", -1), 2);
    EXPECT_GE(dayTwo.value("lastClaimDailyBonusTime", int64_t{0}) -
                  Dump(dumps, "daily bonus")["player"].value("lastClaimDailyBonusTime", int64_t{0}),
              int64_t{86'400'000});

    // The final record: next level 5, 135 diamonds, the hint of day 2, two step-backs, one advert watched.
    const Json& player = Dump(dumps, "end")["player"];
    EXPECT_EQ(player.value("level", 0), 5);
    EXPECT_EQ(player.value("diamonds", -1), 3 * reward + multiplier * reward + dayOne);
    EXPECT_EQ(player.value("diamonds", -1), 135);
    EXPECT_EQ(player["itemMap"].value("HINT", -1), 1);
    EXPECT_EQ(player["itemMap"].value("STEP_BACK", -1), 2);
    EXPECT_EQ(player.value("rewardedAdCount", -1), 1);

    // The settings: vibration switched off, in the preference store.
    EXPECT_EQ(Prefs::GetInt("vibrate_on", 1), 0);
    EXPECT_FALSE(AudioPlayer::IsVibrateOn());

    // Analytics: a win per level in order, and the advert asked for, shown and paid for its multiplier.
    std::vector<std::string> events = TrackedEvents();
    std::vector<std::string> wins;
    std::copy_if(events.begin(), events.end(), std::back_inserter(wins),
                 [](const std::string& e) { return e.rfind("LevelWin ", 0) == 0; });
    EXPECT_EQ(wins, (std::vector<std::string>{R"(LevelWin {"id":"1"})", R"(LevelWin {"id":"2"})",
                                              R"(LevelWin {"id":"3"})", R"(LevelWin {"id":"4"})"}));
    auto count = [&](const std::string& e) { return std::count(events.begin(), events.end(), e); };
    EXPECT_EQ(count(R"(WatchRVRate {"result":"win"})"), 1);
    EXPECT_EQ(count(R"(WatchRVSource {"name":"success_multi","game":"Mirelo"})"), 1);
    EXPECT_EQ(Bridge()->CallsOf("showRewardVideoAd").size(), 1u);
}

// Every shipped level in order, as a new player plays them (tests/data/replays/all_levels.jsonl,
// written by tools/levels/levels.py run): each is won by its solution lines and opens the next, and
// after the last the all-completed notice stands over the last level.
TEST_F(WholeRunTest, ANewPlayerWinsEveryShippedLevelInOrderToTheLastNotice) {
    GameMan::Instance()->random = [](int, int highest) { return highest; };
    ASSERT_TRUE(SceneManager::LoadSceneNow(kFirstScene));
    const std::vector<Json> dumps = RunReplayScript("all_levels.jsonl");
    ASSERT_FALSE(HasFailure());
    const int count = static_cast<int>(ConfigMan::Instance()->levelConfigs.size());
    ASSERT_GT(count, 1);
    for (int n = 1; n <= count; ++n) {
        const Json& d = Dump(dumps, "after level " + std::to_string(n));
        EXPECT_EQ(d.value("scene", std::string()), "GameScene") << n;
        EXPECT_EQ(d["player"].value("level", 0), n + 1) << "level " << n << " was won at the frontier";
        EXPECT_EQ(d["game"].value("failCount", -1), 0) << n;
        if (n < count) {
            EXPECT_EQ(d["game"].value("currentLevel", 0), n + 1) << n;
        }
    }
    EXPECT_EQ(Dialogs(Dump(dumps, "after level " + std::to_string(count))), std::vector<std::string>{"NoticeView"});
    std::vector<std::string> events = TrackedEvents();
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("LevelWin ", 0) == 0; }),
              count);
}

// In the background the phone is given the daily bonus and thirteen reminders to show later: each
// reminder in the player's words, none a bare text key; back in front they are cancelled.
TEST_F(WholeRunTest, TheBackgroundLeavesRemindersWorthReadingAndTheReturnCancelsThem) {
    const std::vector<Json> dumps = Play();
    ASSERT_FALSE(HasFailure());
    const Json& background = Dump(dumps, "background");
    const Json& back = Dump(dumps, "back");
    std::vector<std::string> reminders;
    int playCounts = 0;
    for (const Json& call : background["bridge"]) {
        const std::string method = call.value("method", std::string());
        if (method == "scheduleNotification") reminders.push_back(call["args"][1]);
        if (method == "trackEvent" && call["args"][0] == "Common_PlayCount") {
            ++playCounts;
            EXPECT_EQ(call["args"][1], R"({"count":"1"})") << "one visit of the game this run";
        }
    }
    EXPECT_EQ(playCounts, 1);
    ASSERT_EQ(reminders.size(), 14u);
    reminders.erase(reminders.begin());   // the daily bonus
    for (size_t i = 0; i < reminders.size(); ++i) {
        EXPECT_FALSE(reminders[i].empty()) << i;
        EXPECT_EQ(reminders[i].find("noti_tips"), std::string::npos) << i << ": " << reminders[i];
    }
    EXPECT_EQ(reminders[0], reminders[6]) << "six texts in turn";
    EXPECT_NE(reminders[0], reminders[1]);
    bool cancelled = false;
    for (const Json& call : back["bridge"]) cancelled |= call.value("method", std::string()) == "unscheduleNotification";
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(background["events"], Json::array({"GameHide"}));
    EXPECT_EQ(back["events"], Json::array({"GameShow"}));
}

// The game started again after the run goes on from the stored record: Play opens level 5, the
// balance and the items are as left, and level 2, whose hint was bought, shows its lines unasked.
TEST_F(WholeRunTest, AGameStartedAgainGoesOnWhereTheRunLeftOff) {
    Play();
    ASSERT_FALSE(HasFailure());
    Boot();
    ASSERT_TRUE(SceneManager::LoadSceneNow(kFirstScene));
    Replay(R"({"press": "StartScene.PlayClicked"}
{"frames": 2})");
    MireloGameScene* scene = MireloGameScene::Instance.Get();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->config.id, 5);
    EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), 135);
    EXPECT_EQ(PlayerMan::Instance()->GetItemCount(ItemType_HINT), 1);
    EXPECT_EQ(PlayerMan::Instance()->GetItemCount(ItemType_STEP_BACK), 2);
    EXPECT_FALSE(AudioPlayer::IsVibrateOn());
    EXPECT_FALSE(scene->ndHintView->ActiveInHierarchy()) << "no hint bought for level 5";

    Replay(R"({"press": "MireloGameScene.OnHomeClicked"}
{"frames": 2}
{"press": "StartScene.LevelClicked"}
{"frames": 2}
{"press": "MireloLevelItemComponent.LevelClicked", "index": 1}
{"frames": 2})");
    scene = MireloGameScene::Instance.Get();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->config.id, 2);
    EXPECT_TRUE(scene->ndHintView->ActiveInHierarchy());
}

}  // namespace
