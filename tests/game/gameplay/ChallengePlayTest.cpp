// A challenge run played headless: the chosen server level plays, its play is counted on a loopback
// stand-in for the game server, a win books nothing of the table's progress and the success dialog
// walks the list.
#include "engine/platform/Prefs.h"
#include "game/frame/HttpManager.h"
#include "game/online/LevelMan.h"
#include "game/screens/MireloSuccessComponent.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/game/gameplay/SceneFixture.h"

#include <mutex>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

const std::string kLevel = R"({"width":6,"height":8,"bricks":[],"hints":[]})";

class ChallengePlayTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (HasFatalFailure()) return;
        server.Routes().Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            seen.push_back(req.path + " " + req.body);
            res.set_content(R"({"errno":0,"errmsg":""})", "application/json");
        });
        server.Start();
        ConfigMan::Instance()->serverConfig.release = {"http://127.0.0.1", std::to_string(server.Port()), "app-secret"};
    }
    void TearDown() override {
        SceneTest::TearDown();   // closes the client's connections first
        server.Stop();
    }
    // Server levels 2 and 1 (their numbers are those of shipped level views), as a fetch left them.
    static void Fetched() {
        LevelMan::Instance()->levelsMap[LevelType_Newest] = {
            ServerLevelConfig{._id = 2, .content = kLevel}, ServerLevelConfig{._id = 1, .content = kLevel}};
    }
    // The requests to `path` (every request with "") the server got, in order, once every request
    // is answered.
    std::vector<std::string> Seen(const std::string& path) {
        PumpUntil([] { return HttpManager::InFlight() == 0; }, [] { App::RunFrames(1); });
        std::lock_guard lock(mutex);
        std::vector<std::string> to;
        for (const std::string& request : seen)
            if (path.empty() || request.rfind(path + " ", 0) == 0) to.push_back(request);
        return to;
    }
    // The plays counted.
    std::vector<std::string> Counted() { return Seen("/level/challenge_count"); }
    static std::string Count(int id, const std::string& path = "/level/challenge_count") {
        return path + " {\"levelId\":" + std::to_string(id) + ",\"v\":0}";
    }
    // Wins the level on the board with the solution lines of the shipped level of that number.
    static void WinWithTableLines(int id) {
        for (const LineHint& line : ConfigMan::Instance()->GetLevelConfig(id, LevelListType_Normal, "a")->lineHints)
            DrawLine(line);
        RunWater();
    }
    static MireloSuccessComponent* SuccessDialog() {
        RunUntil([] { return DialogManager::Instance()->TopDialog() &&
                             DialogManager::Instance()->TopDialog()->GetComponent<MireloSuccessComponent>(); }, 10);
        Node* top = DialogManager::Instance()->TopDialog();
        return top ? top->GetComponent<MireloSuccessComponent>() : nullptr;
    }

    LoopbackServer server;
    std::mutex mutex;
    std::vector<std::string> seen;
};

TEST_F(ChallengePlayTest, TheChosenServerLevelsPlayInTurnAndEachPlayIsCounted) {
    Fetched();
    Record()->ForceSetLevel(2);   // the table's frontier is level 2: winning server level 2 must not book it
    const int tableLevel = Flow()->CurrentLevel();
    LevelMan::Instance()->ChooseLevelType(LevelType_Newest, 0);
    ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene"));
    App::RunFrames(1);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Scene()->config.id, 2);
    ASSERT_TRUE(Scene()->serverConfig);
    EXPECT_EQ(Scene()->serverConfig->_id, 2);
    EXPECT_FALSE(Scene()->pipePorts.empty()) << "the level view of that number was built";
    EXPECT_THAT(Counted(), ElementsAre(Count(2)));

    WinWithTableLines(2);
    ASSERT_EQ(Scene()->gameStep, GameStep_Win);
    EXPECT_EQ(Record()->GetLevel(), 2) << "a challenge win books nothing of the table's progress";
    EXPECT_THAT(Seen("/level/win_count"), ElementsAre(Count(2, "/level/win_count")));
    MireloSuccessComponent* dlg = SuccessDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(LevelMan::Instance()->HasNextChallenge());
    dlg->OnNextWithoutClaimClicked();
    App::RunFrames(2);

    // The next one of the list, counted too; its retry plays it again.
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Scene()->config.id, 1);
    EXPECT_THAT(Counted(), ElementsAre(Count(2), Count(1)));
    WinWithTableLines(1);
    dlg = SuccessDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(LevelMan::Instance()->HasNextChallenge()) << "the list's end";
    dlg->OnRetryClicked();
    App::RunFrames(2);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Scene()->config.id, 1);
    EXPECT_THAT(Counted(), ElementsAre(Count(2), Count(1), Count(1)));
    EXPECT_EQ(Flow()->CurrentLevel(), tableLevel) << "the table's level to play is untouched";
    EXPECT_EQ(Record()->GetLevel(), 2);
}

TEST_F(ChallengePlayTest, ASkipMovesOnInTheListAndLeavesTheTablesLevel) {
    Fetched();
    Record()->ForceSetLevel(2);
    LevelMan::Instance()->ChooseLevelType(LevelType_Newest, 0);
    ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene"));
    App::RunFrames(1);
    Flow()->failCount = 3;
    Flow()->SkipLevel();
    App::RunFrames(2);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Scene()->config.id, 1);
    EXPECT_EQ(Flow()->failCount, 0);
    EXPECT_EQ(Record()->GetLevel(), 2);
    EXPECT_THAT(Counted(), ElementsAre(Count(2), Count(1)));
}

TEST_F(ChallengePlayTest, OutsideAChallengeTheTablesLevelPlaysAndNothingIsCounted) {
    Fetched();
    LevelMan::Instance()->ChooseLevelType(LevelType_Newest, 0);
    LevelMan::Instance()->ChooseNormalLevel();
    MireloGameScene* scene = Open(3);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->config.id, 3);
    EXPECT_FALSE(scene->serverConfig);
    EXPECT_FALSE(scene->config.lineHints.empty()) << "the table's record";
    App::RunFrames(30);
    EXPECT_TRUE(Seen("").empty());
}

}  // namespace
