// The testers' panels, headless: the level picker behind the settings button of a debug build, and
// the server panel against the real server on loopback.
#include "engine/platform/Log.h"
#include "game/config/AppConstant.h"
#include "game/config/ConfigMan.h"
#include "game/gameplay/GameMan.h"
#include "game/online/HttpMan.h"
#include "game/screens/MireloDebugComponent.h"
#include "game/screens/MireloHttpDebugComponent.h"
#include "game/screens/SettingComponent.h"
#include "tests/server/OnlineGameFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace {

// Presses the buttons of the two tester panels through replay scripts and checks what the player,
// the log and the server's store hold afterwards. OpenPicker leads from the start screen to the
// level picker, from which the server panel is opened. Press then works that panel and waits for
// its requests to end. Both panels depend on AppConstant::IsDebug, which SetUp turns on for each
// case. Results that no label shows are read from the collected log lines, shared under
// `logMutex`.
class DebugPanelsTest : public OnlineGameTest {
protected:
    void SetUp() override {
        OnlineGameTest::SetUp();
        if (HasFatalFailure()) return;
        AppConstant::IsDebug = true;
        logObserver = Log::AddObserver([this](LogLevel, const std::string& line) {
            std::lock_guard lock(logMutex);
            logLines.push_back(line);
        });
    }
    // IsDebug is static and outlives the fixture, so it is put back for cases that run later in
    // the same process.
    void TearDown() override {
        Log::RemoveObserver(logObserver);
        AppConstant::IsDebug = false;
        OnlineGameTest::TearDown();
    }
    MireloDebugComponent* OpenPicker() {
        EXPECT_TRUE(SceneManager::LoadSceneNow("StartScene"));
        App::RunFrames(2);
        DialogManager::Instance()->CloseAll();   // what the start screen offers on its own
        Replay(R"({"press": "StartScene.SettingClicked"})");
        return TopDialog<MireloDebugComponent>();
    }
    bool Logged(const std::string& line) {
        std::lock_guard lock(logMutex);
        // Compares whole lines, so a result of "True" can't be confused with a longer or different
        // message.
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
    bool Press(const std::string& handler) {
        Replay(R"({"press": "MireloHttpDebugComponent.)" + handler + "\"}");
        // True means only that no request is in flight any more, not that one succeeded, or that
        // one was sent at all. The callers check the outcome themselves.
        return RunUntil([] { return HttpManager::InFlight() == 0; });
    }

    int logObserver = 0;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

TEST_F(DebugPanelsTest, TheSettingsButtonOpensTheLevelPickerOnlyInADebugBuild) {
    ASSERT_NE(OpenPicker(), nullptr);
    Replay(R"({"press": "MireloDebugComponent.SettingsClicked"})");
    EXPECT_NE(TopDialog<SettingComponent>(), nullptr) << "the settings stay one button away";
    DialogManager::Instance()->CloseAll();

    // The start screen is not loaded again: the button has to look at the flag at the moment of
    // the press.
    AppConstant::IsDebug = false;
    Replay(R"({"press": "StartScene.SettingClicked"})");
    EXPECT_NE(TopDialog<SettingComponent>(), nullptr);
    EXPECT_EQ(DialogManager::Instance()->dialogStack.size(), 1u) << "no level picker under it";
}

TEST_F(DebugPanelsTest, TheLevelPickerStepsThePlayersLevelAndPlaysTheOneShown) {
    const int last = ConfigMan::Instance()->GetMaxLevel(LevelListType_Normal);
    // The rows below assume room above level 40; with fewer levels, 40 would not be a valid start.
    ASSERT_GT(last, 40);
    struct Case {
        int from;
        const char* press;
        // What the label shows and what the player's record holds can differ, so each has its own
        // number.
        int shown, stored;
    };
    // Steps stop at the ends of the range: last - 2 plus 30 shows `last`, and 1 minus 1 stays 1.
    // In the row from 20, minus 30 would be -10: the label shows 1 while the stored level stays at
    // 20.
    for (const Case& c : {Case{5, "OnAddLevel", 6, 6}, Case{5, "OnAdd30Level", 35, 35}, Case{40, "OnSub30Level", 10, 10},
                          Case{7, "OnSubLevel", 6, 6}, Case{1, "OnSubLevel", 1, 1}, Case{20, "OnSub30Level", 1, 20},
                          Case{last - 2, "OnAdd30Level", last, last}}) {
        SCOPED_TRACE(std::string(c.press) + " from " + std::to_string(c.from));
        // Set before the picker opens, because its label takes the level from the player at that
        // point.
        Player()->ForceSetLevel(c.from);
        MireloDebugComponent* picker = OpenPicker();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(Label(picker->lblLevel), "Level " + std::to_string(c.from));
        Replay(std::string(R"({"press": "MireloDebugComponent.)") + c.press + "\"}");
        EXPECT_EQ(Label(picker->lblLevel), "Level " + std::to_string(c.shown));
        EXPECT_EQ(Player()->GetLevel(), c.stored);
    }
    // Goes on from the table's final row, whose picker is still open and shows `last`. Changing
    // the order of the rows changes the level expected below.
    Replay(R"({"press": "MireloDebugComponent.ConfirmClicked"}
{"frames": 3})");
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "GameScene");
    EXPECT_EQ(Game()->CurrentLevel(), last);
    EXPECT_FALSE(HasDialog());
}

TEST_F(DebugPanelsTest, TheServerPanelLogsInUpdatesFetchesAndMakesNewPlayers) {
    ASSERT_NE(OpenPicker(), nullptr);
    Replay(R"({"press": "MireloDebugComponent.HttpClicked"})");
    ASSERT_NE(TopDialog<MireloHttpDebugComponent>(), nullptr);

    ASSERT_TRUE(Press("OnUpdate"));
    EXPECT_FALSE(Logged("leaderboard update result:True")) << "no session yet: nothing sent";
    ASSERT_TRUE(Press("OnLogin"));
    ASSERT_TRUE(HttpMan::Instance()->IsLogined());
    const int me = PlayerMan::Instance()->GetPlayerId();
    // A direct log-in with the same device id must give the same player, which proves that the
    // panel's log-in reached the server as "device-1".
    EXPECT_EQ(RawClient(server->port).Login("device-1", kAppSecret)["playerId"].get<int>(), me);
    ASSERT_TRUE(Press("OnUpdate"));
    // Read from the server's store, so it shows what arrived and not what the client believes it
    // sent.
    EXPECT_EQ(data.store->GetPlayer(me)->stars, 3);
    for (const char* press : {"OnFetchWorld", "OnFetchCountry", "OnFetchCountryInner"}) ASSERT_TRUE(Press(press));
    ASSERT_TRUE(Press("OnFetchMe"));
    EXPECT_TRUE(Logged("leaderboard fetch me result:True"));
    // Held to the end of the test. Logged takes the same non-recursive mutex, so calls to it have
    // to stay above this line.
    std::lock_guard lock(logMutex);
    // The three list fetches log the same text, so they are told apart only by their number.
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "leaderboard fetch list result:True"), 3);
}

TEST_F(DebugPanelsTest, EachRandomPlayerIsANewDeviceAndANewServerPlayerWithStars) {
    ASSERT_NE(OpenPicker(), nullptr);
    Replay(R"({"press": "MireloDebugComponent.HttpClicked"})");
    const auto& countries = MireloHttpDebugComponent::kCountries;
    // Starts with the fixture's own id, so the first random device must differ from that one too.
    std::set<std::string> devices{"device-1"};
    std::set<int> players;
    for (int i = 0; i < 2; ++i) {
        const int before = PlayerMan::Instance()->GetPlayerId();
        Replay(R"({"press": "MireloHttpDebugComponent.OnRamdom"})");
        // Waits for both conditions: the new id alone could be seen while requests that follow the
        // log-in are still under way, before stars and country have reached the store.
        ASSERT_TRUE(RunUntil([&] { return PlayerMan::Instance()->GetPlayerId() != before && HttpManager::InFlight() == 0; }));
        const std::string device = Prefs::GetString("deviceId");
        EXPECT_EQ(device.size(), 30u);
        // insert reports false for a value already in the set, so this also compares with the
        // devices of earlier rounds.
        EXPECT_TRUE(devices.insert(device).second) << "a device id not seen before";
        const int player = PlayerMan::Instance()->GetPlayerId();
        EXPECT_TRUE(players.insert(player).second) << "a new server player";
        const auto record = data.store->GetPlayer(player);
        ASSERT_TRUE(record);
        EXPECT_THAT(record->stars, ::testing::AllOf(::testing::Ge(1), ::testing::Le(5)));
        EXPECT_NE(std::find(countries.begin(), countries.end(), record->country), countries.end()) << record->country;
        EXPECT_EQ(record->country, Prefs::GetString("country"));
    }
}

}  // namespace
