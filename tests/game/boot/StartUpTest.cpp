// Start-up: the singleton base, the data layer's one start, the application's pause handling and
// notification schedule, the first scene's quality choice, and a broken installation.
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/App.h"
#include "engine/platform/Log.h"
#include "engine/resources/Reflection.h"
#include "game/config/ConfigMan.h"
#include "game/boot/GamePrepare.h"
#include "game/boot/LoadingScene.h"
#include "game/boot/LogicMan.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/player/PlayerMan.h"
#include "tests/game/TestGame.h"

#include <filesystem>
#include <variant>

namespace {
// SetUp sets this back to zero, because a global outlives the fixture and would carry one test's
// count into the next.
int g_inits = 0;
// A manager of the test's own, to watch SingletonInit.
class ProbeMan : public SceneSingleton<ProbeMan> {
public:
    void SingletonInit() override { ++g_inits; }
};

class StartUp : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        g_inits = 0;
        Reflection::Register<ProbeMan>("ProbeMan");
    }
    // The cast to int lets a count be stored, added to and compared with plain int literals
    // without mixing signed and unsigned.
    int Count(const std::string& method) { return static_cast<int>(Bridge()->CallsOf(method).size()); }
};
}  // namespace

TEST_F(StartUp, InstanceMakesOneHiddenSurvivingNodeAndReturnsItAgain) {
    ProbeMan* a = ProbeMan::Instance();
    ProbeMan* b = ProbeMan::Instance();
    EXPECT_EQ(a, b);
    // Two calls to Instance but one initialisation: the second call has to find the first object,
    // not build another.
    EXPECT_EQ(g_inits, 1);
    EXPECT_TRUE(a->node()->hideInHierarchy);
    EXPECT_EQ(a->node()->GetScene(), SceneManager::DontDestroyScene());
    EXPECT_EQ(a->node()->name, "ProbeMan");
}

TEST_F(StartUp, ACopyInAReloadedSceneDestroysItselfAndTheFirstStays) {
    ProbeMan* first = ProbeMan::Instance();
    Node* copy = Node::Create("Placed");
    copy->AddComponent<ProbeMan>();
    // The Ref turns false once its node is destroyed, so the check after the frame never reads
    // through the raw pointer, which dangles by then.
    Ref<Node> copyRef = copy;
    App::RunFrames(1);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(ProbeMan::Instance(), first);
    EXPECT_EQ(g_inits, 1);
}

TEST_F(StartUp, TheDataLayerStartsOnce) {
    ASSERT_TRUE(LogicMan::Instance()->StartGame());
    // The balance is read after the addition and compared with itself later, so the test holds
    // whatever number of diamonds the player begins with.
    PlayerMan::Instance()->AddDiamonds(7);
    int diamonds = PlayerMan::Instance()->player.diamonds;
    ASSERT_TRUE(LogicMan::Instance()->StartGame());   // a second start reloads nothing
    EXPECT_EQ(PlayerMan::Instance()->player.diamonds, diamonds);
    EXPECT_TRUE(LogicMan::Instance()->started);
}

TEST_F(StartUp, APauseSchedulesTheDailyBonusAndThirteenRemindersOnceAndAResumeCancelsThem) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Launch"));
    App::RunFrames(1);
    std::vector<std::string> events;
    Bridge()->TakeCallsSinceLastDump();
    // Cancels are measured against a baseline, so any made while the scene was loading do not
    // count towards the resume below.
    int cancelsBefore = Count("unscheduleNotification");
    App::ReportPause(true);
    App::ReportPause(true);   // a second report without a resume changes nothing
    auto scheduled = Bridge()->CallsOf("scheduleNotification");
    // One daily bonus and thirteen reminders make 14. Had the second pause report scheduled again,
    // there would be 28. The assertion stops the test here because the lines below index up to 13.
    ASSERT_EQ(scheduled.size(), 14u);
    // A bonus that is ready now is still announced an hour from now.
    EXPECT_EQ(std::get<int>(scheduled[0].args[0]), 3600);
    EXPECT_EQ(std::get<std::string>(scheduled[0].args[1]), "Daily Bonus is ready, come to claim it!");
    // Delays are in seconds: 86400 is one day for the first reminder, and the last one comes at 30
    // * 86400 = 2592000, thirty days on.
    EXPECT_EQ(std::get<int>(scheduled[1].args[0]), 86400);
    EXPECT_EQ(std::get<int>(scheduled[13].args[0]), 30 * 86400);
    EXPECT_EQ(std::get<int>(scheduled[13].args[3]), 14);
    auto dispatched = TTEventDispatcher::Instance()->TakeDispatchedSinceLastDump();
    // Only this name is counted, since the list also holds whatever was dispatched before the
    // pause. Taking the list empties it, so the next take shows the resume by itself.
    EXPECT_EQ(std::count(dispatched.begin(), dispatched.end(), "GameHide"), 1);
    App::ReportPause(false);
    // One cancel call covers all fourteen notifications.
    EXPECT_EQ(Count("unscheduleNotification"), cancelsBefore + 1);
    dispatched = TTEventDispatcher::Instance()->TakeDispatchedSinceLastDump();
    EXPECT_EQ(std::count(dispatched.begin(), dispatched.end(), "GameShow"), 1);
}

TEST_F(StartUp, TheFirstSceneCreatesTheCallbackReceiverAndOpensTheStartScreenAfterItsIntro) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Launch"));
    App::RunFrames(1);
    // The first frame is drawn before the data layer loads; it starts in the next one.
    EXPECT_FALSE(LogicMan::Instance()->started);
    App::RunFrames(1);
    EXPECT_TRUE(LogicMan::Instance()->started);
    EXPECT_NE(Node::FindByName("NativeCallBack"), nullptr);
    EXPECT_GT(ConfigMan::Instance()->GetMaxLevel(LevelListType_Normal), 0);
    App::RunSeconds(1.5);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "StartScene");
    EXPECT_NE(Node::FindByName("NativeCallBack"), nullptr);   // it survives the load
}

TEST(LoadingSceneQuality, FollowsTheDeviceMemory) {
    struct Case { int mb, level; };
    // The cases sit on both sides of each step: 2048 MB is the last value for level 0 and 2049 the
    // first for level 3, then 3096 is the last for level 3 and 3097 the first for level 5.
    for (Case c : {Case{1024, 0}, Case{2048, 0}, Case{2049, 3}, Case{3096, 3}, Case{3097, 5}, Case{8192, 5}})
        EXPECT_EQ(LoadingScene::QualityLevelForMemory(c.mb), c.level) << c.mb << " MB";
}

TEST_F(StartUp, AMissingShippedTableStopsTheStartNamingTheFile) {
    // A copy of the shipped resources without the skin table.
    std::filesystem::path broken = std::filesystem::path(data.path) / "broken-resources";
    // The copy lives in the test's temporary data folder, so removing a table from it leaves the
    // shipped resources whole for the other tests.
    std::filesystem::copy(MIRELO_RESOURCE_DIR, broken, std::filesystem::copy_options::recursive);
    std::filesystem::remove(broken / "Mirelo/Config/SkinConfigs.json");
    Boot(broken.string());
    std::vector<std::string> errors;
    // The observer writes to a local vector by reference, so it has to be removed before the test
    // returns.
    int observer = Log::AddObserver([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Launch"));
    // Two frames are needed: the first is drawn without the data layer, and the start that fails
    // happens in the second.
    App::RunFrames(2);
    Log::RemoveObserver(observer);
    EXPECT_TRUE(App::QuitRequested());
    EXPECT_NE(LogicMan::Instance()->StartError().find("SkinConfigs"), std::string::npos);
    // This has to stop the test when no error was logged, because back() on an empty vector is
    // undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("SkinConfigs"), std::string::npos) << errors.back();
}
