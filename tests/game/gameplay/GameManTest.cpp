/*
 * Drives the game flow singleton directly, without the real game scene, and reads the outcome back
 * from the player record, the stored text and the tracked events. SetUp swaps the scene loader for
 * one that only notes names and fills the config tables with small known data, which the expected
 * numbers in the tests rest on. The flow only requests scene loads; a later frame carries them
 * out, so a test has to run a frame before it looks at the noted names. Odds are tested by
 * replacing the flow's random source with a scripted one, and the clock by setting `now`.
 */
#include "game/gameplay/GameMan.h"

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "game/config/ConfigMan.h"
#include "game/gameplay/MireloGameScene.h"
#include "game/bridge/NativeCallBack.h"
#include "game/services/AdsManager.h"
#include "game/services/RemoteConfigManager.h"
#include "engine/platform/HttpClient.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/game/SeamFakes.h"
#include "tests/game/player/PlayerFixture.h"

#include <gmock/gmock.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

using Events = std::vector<std::pair<std::string, std::string>>;

class GameManTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // Returning true without building anything lets a load count as done while the scene stays
        // empty, so the tests can check only which scene was asked for and how often.
        SceneManager::SetLoader([this](const std::string& name, Scene&, std::string&) {
            loadedScenes.push_back(name);
            return true;
        });
        ConfigMan* config = ConfigMan::Instance();
        // Only the level table is emptied first. The tables below are appended to, so index 3 is
        // id 4 only if they are empty at this point.
        config->levelConfigs.clear();
        // Thirty entries make 30 the last level, so a record of 31 means that everything is
        // finished.
        for (int id = 1; id <= 30; ++id) config->levelConfigs.push_back(LevelConfig{id});
        for (int id = 1; id <= 7; ++id) config->dailyBonusList.push_back(DailyBonusConfig{id, ItemType_DIAMOND, 10 * id});
        for (int id = 1; id <= 4; ++id) {
            config->skinConfigs.push_back(SkinConfig{id, "skin_" + std::to_string(id)});
            config->skin2Configs.push_back(SkinConfig{id, "toilet_" + std::to_string(id)});
        }
        // Index 3 is the skin with id 4, which leaves ids 1 to 3 as the ordinary skins a chest can
        // give. The second skin table keeps all four.
        config->skinConfigs[3].type = SkinRewardType_Reward;   // never drawn
        Player();
    }
    void TearDown() override {
        PlayerTest::TearDown();
        // The loader set in SetUp captures this fixture, so it must be replaced before the fixture
        // object goes away.
        Resources::InstallSceneLoader();
    }

    static GameMan* Flow() { return GameMan::Instance(); }
    static PlayerMan* Record() { return PlayerMan::Instance(); }
    // Plays `id` to a win as the game scene reports it.
    static void Win(int id) { Flow()->OnLevelWon(LevelConfig{id}); }
    // Runs the frame that carries out a pending scene load.
    void RunLoads() { App::RunFrames(1); }

    std::vector<std::string> loadedScenes;
};

// Only a win on exactly the record's level raises it: with a record of 5, winning 5 gives 6. A
// lower or a higher id leaves the record, the stored text and the events as they were.
TEST_F(GameManTest, AWinAtTheFrontierRaisesTheRecordAndAReplayOnlyMovesOn) {
    Record()->ForceSetLevel(5);
    Win(5);
    EXPECT_EQ(Record()->GetLevel(), 6);
    EXPECT_EQ(Flow()->CurrentLevel(), 6);
    EXPECT_THAT(Tracked(), ElementsAre(Pair("LevelWin", R"({"id":"5"})")));
    // Loading again after a restart shows that the 6 was stored by the win and was not just held
    // in memory.
    EXPECT_EQ(RestartAndLoad()->GetLevel(), 6);

    Record()->ForceSetLevel(9);
    // Both snapshots are taken after the level is forced to 9, so the comparisons below see only
    // what the replay does.
    const std::string stored = Stored();
    const size_t sent = Tracked().size();
    EXPECT_EQ(Flow()->CurrentLevel(), 1);   // a new run starts from its defaults
    Flow()->RequestLevel(3);              // chosen on the level screen
    Win(3);
    EXPECT_EQ(Flow()->CurrentLevel(), 4);
    EXPECT_EQ(Record()->GetLevel(), 9);
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(Tracked().size(), sent);
    // The replay still counts as a success. The win on level 5 is not in this number because it
    // belonged to the run before the restart.
    EXPECT_EQ(Flow()->successCount, 1);

    Win(12);   // beyond the frontier (a level chosen by the debug panel) raises nothing either
    EXPECT_EQ(Record()->GetLevel(), 9);
    // Level 9 is the frontier here, so without the try-out mode this win would raise the record to
    // 10. The success count stays at 2, from the wins on 3 and 12.
    Flow()->TryLevel(LevelConfig{9});
    Win(9);    // a try-out of the authoring tools books nothing
    EXPECT_EQ(Record()->GetLevel(), 9);
    EXPECT_EQ(Flow()->successCount, 2);
}

// A lost level, a game over and a refresh each add one failure. The last two take no argument, yet
// their events name level 4, so they report the level the flow already knows.
TEST_F(GameManTest, FailuresAndRetriesCountUntilAWin) {
    Record()->ForceSetLevel(4);
    Flow()->OnLevelFailed(LevelConfig{4});
    Flow()->GameOver();
    Flow()->OnRefresh();
    EXPECT_EQ(Flow()->GetFailCount(), 3);
    EXPECT_THAT(Tracked(), ElementsAre(Pair("LevelLost", R"({"id":"4"})"), Pair("LevelLost", R"({"id":"4"})"),
                                       Pair("LevelRefresh", R"({"id":"4"})")));
    Win(4);
    EXPECT_EQ(Flow()->GetFailCount(), 0);
    // The failure count goes to 1 and back to 0 here, which shows that a win with replay clears it
    // just as an ordinary win does.
    Flow()->GameOver();
    Flow()->GameWinWithReplay();
    EXPECT_EQ(Flow()->GetFailCount(), 0);
}

// Skipping 3 with the frontier at 9 leads to 9 and not to 4, and leaves the record alone. Skipping
// 9 itself raises both the record and the current level to 10.
TEST_F(GameManTest, SkippingAnOlderLevelGoesToTheFrontier) {
    Record()->ForceSetLevel(9);
    Flow()->levelConfig = LevelConfig{3};
    // Starts above zero so that the check below proves the skip clears the count.
    Flow()->failCount = 4;
    Flow()->SkipLevel();
    EXPECT_EQ(Record()->GetLevel(), 9);
    EXPECT_EQ(Flow()->CurrentLevel(), 9);
    EXPECT_EQ(Flow()->failCount, 0);
    EXPECT_THAT(Tracked(), ElementsAre(Pair("SkipLevel", R"({"id":"3"})")));
    RunLoads();
    // SkipLevel requests the game scene itself, with no call to EnterNextLevel.
    EXPECT_THAT(loadedScenes, ElementsAre("GameScene"));
    EXPECT_EQ(Flow()->CurrentLevel(), 9);

    Flow()->levelConfig = LevelConfig{9};
    Flow()->SkipLevel();
    EXPECT_EQ(Record()->GetLevel(), 10);
    EXPECT_EQ(Flow()->CurrentLevel(), 10);
}

TEST_F(GameManTest, TheNextLevelAfterTheLastOneShowsTheNoticeFirst) {
    FakeNotices screens;
    Record()->ForceSetLevel(30);
    // Winning 29 moves on to 30, which is still in the table, so the next level loads with no
    // notice.
    Win(29);
    Flow()->EnterNextLevel();
    RunLoads();
    EXPECT_THAT(loadedScenes, ElementsAre("GameScene"));
    EXPECT_TRUE(screens.notices.empty());

    Win(30);
    EXPECT_EQ(Record()->GetLevel(), 31);
    EXPECT_TRUE(Flow()->IsAllLevelFinished());
    Flow()->EnterNextLevel();
    RunLoads();
    ASSERT_EQ(screens.notices.size(), 1u);
    EXPECT_EQ(screens.notices[0].first, "all_completed");
    // Still the single load from before: past the last level the flow hands its load to the notice
    // as a callback and waits.
    EXPECT_EQ(loadedScenes.size(), 1u);
    ASSERT_TRUE(screens.notices[0].second);
    // Stands in for the player closing the notice. The callback only requests the load, so another
    // frame is needed after it.
    screens.notices[0].second();
    RunLoads();
    EXPECT_THAT(loadedScenes, ElementsAre("GameScene", "GameScene"));
    EXPECT_EQ(Flow()->CurrentLevel(), 31);   // the game scene plays the last level again
}

TEST_F(GameManTest, TheDailyBonusIsDueADayAfterTheLastClaim) {
    EXPECT_EQ(Flow()->GetDailyBonusLeftTimeSec(), 0);   // never claimed
    Record()->SetLastClaimDailyBonusId(1);
    // Copied before the cases move the clock, because the claim is stamped with the time of the
    // call above.
    const int64_t claimed = now;
    struct Case {
        int64_t after;
        int64_t left;
    };
    // Times are in milliseconds and the answer is in whole seconds, rounded up: after 86'399'999
    // ms one millisecond is left, which reads as 1. Past a full day it stays at 0, and a clock set
    // back by 5 s lengthens the wait to 86'405.
    for (Case c : {Case{0, 86'400}, Case{1'000, 86'399}, Case{86'399'999, 1}, Case{86'400'000, 0},
                   Case{86'400'500, 0}, Case{90'000'000, 0}, Case{-5'000, 86'405}}) {
        now = claimed + c.after;
        EXPECT_EQ(Flow()->GetDailyBonusLeftTimeSec(), c.left) << c.after;
    }

    // A claim needs three things at once: a level of at least 4, a full day since the last claim,
    // and a day of the table still unclaimed. Each is broken in turn while the others hold.
    now = claimed + 86'400'500;
    Record()->ForceSetLevel(3);
    EXPECT_FALSE(Flow()->CanClaimDailyBonus());
    Record()->ForceSetLevel(4);
    EXPECT_TRUE(Flow()->CanClaimDailyBonus());
    now = claimed + 1'000;
    EXPECT_FALSE(Flow()->CanClaimDailyBonus());
    now = claimed + 86'400'500;
    // The field is written directly because the setter would also stamp a new claim time, and then
    // the wait would refuse the claim instead of the finished table.
    Record()->player.lastClaimDailyBonusId = 7;   // every day of the table claimed
    EXPECT_FALSE(Flow()->CanClaimDailyBonus());
}

TEST_F(GameManTest, CheckDailyBonusOpensTheDialogOnlyWhenABonusCanBeClaimed) {
    FakeDailyBonusScreen bonus;
    int& popped = bonus.popped;
    int ended = 0;
    Record()->ForceSetLevel(4);
    // The callback runs once whether or not the dialog opens, so a caller can chain its next step
    // on it. The later calls show that with no bonus due it still runs, and that a null callback
    // is accepted.
    Flow()->CheckDailyBonus([&] { ++ended; });
    EXPECT_EQ(popped, 1);
    EXPECT_EQ(ended, 1);
    Record()->SetLastClaimDailyBonusId(1);
    Flow()->CheckDailyBonus([&] { ++ended; });
    Flow()->CheckDailyBonus(nullptr);
    EXPECT_EQ(popped, 1);
    EXPECT_EQ(ended, 2);
}

TEST_F(GameManTest, TheRemoteLevelGroupIsStoredWhenItIsNewAndNotEmpty) {
    ASSERT_NE(NativeCallBack::CreateNode(), nullptr);
    RemoteConfigManager::Instance();   // routes the SDK's news to its callback
    AdsManager::Instance()->Init(1);   // every advert place, paced at 1 s
    // Each flush paces the interstitials at 40 s again.
    std::vector<int> intervals;
    // Notes the interval shared by all places in seconds, or -1 if they differ. It then zeroes
    // them, so a 40 seen next time must have been written by the flush in between and cannot be
    // left over.
    auto paced = [&] {
        AdsManager* ads = AdsManager::Instance();
        ASSERT_FALSE(ads->adPlaceMap.empty());
        int seconds = ads->adPlaceMap.begin()->second.interval / 1000;
        for (auto& [place, info] : ads->adPlaceMap) {
            if (info.interval / 1000 != seconds) seconds = -1;
            info.interval = 0;
        }
        intervals.push_back(seconds);
    };
    Record()->SetGroup(ABTestType_Level, "a");
    // The new value can already be read here, but the group must stay "a" until the remote config
    // reports that it is ready.
    bridge->SetAnswer("getRemoteConfig", std::string("b"));
    Flow()->RegisterRemoteConfig();   // not ready yet
    paced();
    EXPECT_EQ(Record()->GetRealGroup(ABTestType_Level), "a");

    bridge->SetAnswer("isRemoteConfigReady", 1);
    ASSERT_TRUE(NativeCallBack::Deliver("onRemoteConfigReceived", ""));
    paced();
    EXPECT_EQ(Record()->GetRealGroup(ABTestType_Level), "b");
    EXPECT_THAT(Stored(), ::testing::HasSubstr(R"("abTest":{"1":"b"})"));
    ASSERT_TRUE(NativeCallBack::Deliver("onRemoteConfigReceived", ""));   // the same value again
    paced();
    bridge->SetAnswer("getRemoteConfig", std::string(""));
    Flow()->FlushGroup();                                                  // an empty value
    paced();
    EXPECT_EQ(Record()->GetRealGroup(ABTestType_Level), "b");
    // Neither the repeated "b" nor the empty value adds an event, although all four passes set the
    // advert pacing again.
    EXPECT_THAT(Tracked(), ElementsAre(Pair("ABLevel", R"({"group":"a"})"), Pair("ABLevel", R"({"group":"b"})")));
    EXPECT_THAT(intervals, ElementsAre(40, 40, 40, 40));
}

// Draws answered from a script (the lowest value when the script runs out).
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::deque<int> values) : values_(std::move(values)) {}
    // Clamping lets a script ask for an end of the range without knowing it: 0 gives the lowest
    // value of a range such as 21 to 40, and 1000 the highest.
    int operator()(int lowest, int highest) {
        if (values_.empty()) return lowest;
        const int v = values_.front();
        values_.pop_front();
        return std::clamp(v, lowest, highest);
    }

private:
    std::deque<int> values_;
};

TEST_F(GameManTest, AChestSetHoldsASkinOrHintAHintAndSevenDiamondRewards) {
    // The sets are drawn at random, so the rules are checked over many rounds.
    for (int round = 0; round < 50; ++round) {
        const std::vector<BoxConfig> set = Flow()->GetBoxRewards();
        ASSERT_EQ(set.size(), 9u);
        ASSERT_TRUE(set[0].type == ItemType_SKIN || set[0].type == ItemType_EGG_SKIN);
        ASSERT_TRUE(set[0].skinConfig);
        EXPECT_EQ(set[0].skinConfig->itemType, set[0].type);
        // Id 4 is barred only for the ordinary skins; the same id in the other skin table may be
        // drawn.
        EXPECT_FALSE(set[0].type == ItemType_SKIN && set[0].skinConfig->id == 4);   // a reward skin
        EXPECT_FALSE(Record()->HasSkin(set[0].skinConfig->id, static_cast<ItemType>(set[0].type)));
        EXPECT_EQ(set[1].type, ItemType_HINT);
        for (int i = 2; i < 9; ++i) {
            EXPECT_EQ(set[i].type, ItemType_DIAMOND);
            // Slots 2 and 3 hold 10 or 11 diamonds and slots 4 to 8 hold 1 to 4, so a whole set is
            // worth between 25 and 42.
            const auto [lowest, highest] = i < 4 ? std::pair{10, 11} : std::pair{1, 4};
            EXPECT_GE(set[i].count, lowest);
            EXPECT_LE(set[i].count, highest);
        }
    }
    // Ordinary skin 4 is left unclaimed on purpose: it cannot be drawn, so the table must still
    // count as fully unlocked.
    for (int id = 1; id <= 3; ++id) Record()->SetClaimedSkin(id, ItemType_SKIN);
    for (int id = 1; id <= 4; ++id) Record()->SetClaimedSkin(id, ItemType_EGG_SKIN);
    EXPECT_TRUE(Flow()->IsSkinAllUnlocked(ConfigMan::Instance()->skinConfigs, ItemType_SKIN));
    const std::vector<BoxConfig> set = Flow()->GetBoxRewards();
    // With no skin left the front slot falls back to a hint and carries no skin config, so code
    // that reads a set must test for one first.
    EXPECT_EQ(set[0].type, ItemType_HINT);
    EXPECT_FALSE(set[0].skinConfig);
}

TEST_F(GameManTest, TheFirstThreeChestsOfASetNeverGiveTheFrontRewards) {
    for (int round = 0; round < 200; ++round) {
        Flow()->boxConfigs = Flow()->GetBoxRewards();
        Flow()->unlockBoxCount = 0;
        // RandomBox goes by unlockBoxCount, which the test raises after each draw. Each drawn box
        // leaves the set, so nine become six.
        for (int opened = 0; opened < 3; ++opened, ++Flow()->unlockBoxCount) {
            const std::optional<BoxConfig> box = Flow()->RandomBox();
            ASSERT_TRUE(box);
            EXPECT_EQ(box->type, ItemType_DIAMOND);
        }
        EXPECT_EQ(Flow()->boxConfigs.size(), 6u);
    }
    // From the fourth chest on the front one is kept only on a draw of 80 or more.
    Flow()->boxConfigs = Flow()->GetBoxRewards();
    Flow()->unlockBoxCount = 3;
    // The 0 picks the front box, 79 is just too low to keep it, and the 5 then picks again and
    // lands on a diamond box.
    Flow()->random = ScriptedRandom({0, 79, 5});
    EXPECT_EQ(Flow()->RandomBox()->type, ItemType_DIAMOND);
    Flow()->random = ScriptedRandom({0, 80});
    // The front box is a skin or a hint depending on the set, so the check only rules out
    // diamonds.
    EXPECT_NE(Flow()->RandomBox()->type, ItemType_DIAMOND);
    EXPECT_EQ(Flow()->boxConfigs.size(), 7u);
    Flow()->boxConfigs.clear();
    // An empty set gives an empty optional; the dereferences above rely on a filled set.
    EXPECT_FALSE(Flow()->RandomBox());
}

TEST_F(GameManTest, AFreeSkinIsOfferedAfterEverySixthLevelWonAtTheFrontier) {
    FakeSkinScreens skins;
    const std::vector<int>& offered = skins.freeSkins;
    Record()->ForceSetLevel(12);
    // Winning 12 puts the record at 13, so 12 is both a multiple of six and the level just won. 11
    // fails the first condition and 6 the second.
    Win(12);
    EXPECT_TRUE(Flow()->ShowNewSkin(12, nullptr));
    EXPECT_FALSE(Flow()->ShowNewSkin(11, nullptr));
    EXPECT_FALSE(Flow()->ShowNewSkin(6, nullptr));   // not just won
    EXPECT_EQ(offered.size(), 1u);
}

TEST_F(GameManTest, OddsTablesDrawInTheirBands) {
    struct Case {
        int r, lowest, highest;
    };
    for (Case c : {Case{9, 21, 40}, Case{10, 41, 60}, Case{84, 61, 80}, Case{85, 81, 100}}) {
        for (int pick : {0, 1000}) {
            // The first value chooses the band and the second the place within it. 9 and 10 lie on
            // either side of one band edge, 84 and 85 of another.
            Flow()->random = ScriptedRandom({c.r, pick});
            EXPECT_EQ(Flow()->GetDiamondsMulti(), pick == 0 ? c.lowest : c.highest) << c.r;
        }
    }
    Flow()->random = ScriptedRandom({99, 1000});
    EXPECT_EQ(Flow()->GetPassWinMulti(), 20);
}

TEST_F(GameManTest, SavingTheLevelTablePostsItAsAFormAndShowsTheServersVerdict) {
    LoopbackServer authoring;
    std::vector<std::string> received;
    int status = 200;
    // The handler holds references to `received` and `status`, so the server has to be stopped
    // before these locals go away.
    authoring.Routes().Post("/save_supply_area_hidding", [&](const httplib::Request& req, httplib::Response& res) {
        received.push_back(req.get_header_value("Content-Type") + "|" + req.get_param_value("content"));
        res.status = status;
    });
    authoring.Start();
    Flow()->SERVER_URL = authoring.Url("");
    FakeNotices screens;
    std::vector<std::string>& notices = screens.texts;
    // The reply is handed over by Poll, so PumpUntil has to repeat this step until the notice
    // appears.
    auto frame = [] {
        App::RunFrames(1);
        HttpClient::Get().Poll();
    };

    LevelConfig edited{1, 36, 64};
    edited.lineHints.push_back(LineHint{{PointPos(1.5f, -2)}, 1});
    Flow()->SaveLevelConfig(edited, LevelListType_Hidding);
    EXPECT_TRUE(notices.empty());   // the verdict comes in a later frame
    ASSERT_TRUE(PumpUntil([&] { return !notices.empty(); }, frame));
    // Built after the save and compared with what was posted: the new width and height show that
    // saving also changes the table in memory, not only the server's copy.
    const std::string table = GameMan::GetLevelConfigs(ConfigMan::Instance()->GetLevelConfigs(LevelListType_Hidding, Flow()->editorGroup));
    EXPECT_THAT(table, ::testing::HasSubstr(R"("width":36,"height":64)"));
    EXPECT_THAT(received, ElementsAre("application/x-www-form-urlencoded|" + table));
    EXPECT_THAT(notices, ElementsAre("save success"));

    status = 500;
    // Without this the wait below would end at once on the notice of the first save.
    notices.clear();
    Flow()->SaveLevelConfig(edited, LevelListType_Hidding);
    ASSERT_TRUE(PumpUntil([&] { return !notices.empty(); }, frame));
    EXPECT_THAT(notices, ElementsAre("save failed:HTTP error 500"));
    HttpClient::Get().Reset();
    authoring.Stop();
}

TEST_F(GameManTest, TheUploadedTableIsCompactJsonOfEveryLevel) {
    LevelConfig edited{31, 36, 64};
    edited.lineHints.push_back(LineHint{{PointPos(1.5f, -2)}, 1});
    const std::vector<LevelConfig> table{LevelConfig{1, 2, 3}, edited};
    // Empty lists are written out and not left away, whole floats keep their decimal (-2.0), and
    // level 31 shows that the text comes from the table passed in and not from the configured
    // thirty levels.
    EXPECT_EQ(GameMan::GetLevelConfigs(table),
              R"([{"id":1,"width":2,"height":3,"bricks":[],"lineHints":[]},)"
              R"({"id":31,"width":36,"height":64,"bricks":[],"lineHints":[{"points":[{"x":1.5,"y":-2.0}],"id":1,"success":false}]}])");
    EXPECT_EQ(GameMan::GetLevelConfigs({}), "[]");
    // A valid two-byte character passes through, while the lone byte FF becomes the three bytes of
    // the Unicode replacement character.
    EXPECT_EQ(GameMan::UTF8String("ok \xC3\xA9 \xFF"), "ok \xC3\xA9 \xEF\xBF\xBD");
    EXPECT_EQ(GameMan::SaveUrlOf(LevelListType_Hidding), "save_supply_area_hidding");
}

TEST_F(GameManTest, AProcessKilledRightAfterAWinKeepsTheNewLevel) {
    Record()->ForceSetLevel(5);
    // Everything is closed before the fork so that the two processes do not share one open
    // connection.
    App::Shutdown();
    Prefs::Close();   // the child opens its own connection, as a new process does
    int written[2];
    ASSERT_EQ(pipe(written), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on failure, so the exit handlers and the test runner it
    // inherited do not run a second time.
    if (child == 0) {
        close(written[0]);
        if (!Prefs::Open(PrefsPath())) _exit(2);
        SceneManager::CreateEmptyScene("Child");
        PlayerMan::Instance()->InitData();
        GameMan::Instance()->OnLevelWon(LevelConfig{5});
        const char done = PlayerMan::Instance()->GetLevel() == 6 ? 'w' : 'x';
        if (write(written[1], &done, 1) != 1) _exit(3);
        // pause returns after a handled signal, hence the loop.
        for (;;) pause();   // killed here, with nothing more to flush
    }
    // If the parent kept its own write end open, the read below would never return when the child
    // died without writing.
    close(written[1]);
    char done = 0;
    // Blocks until the child has booked the win, so the kill cannot come too early. If the child
    // failed first, the read gives 0 bytes and the test stops here.
    ASSERT_EQ(read(written[0], &done, 1), 1);
    close(written[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(done, 'w');

    ASSERT_TRUE(Prefs::Open(PrefsPath()));
    SceneManager::CreateEmptyScene("Test");
    // The win happened only in the child's memory, so a 6 here can have come only from the stored
    // data.
    EXPECT_EQ(Player()->GetLevel(), 6);
}

}  // namespace
