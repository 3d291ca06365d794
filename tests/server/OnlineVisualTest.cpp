// The online screens in a real window under Xvfb (ctest -L visual), with the real server on
// loopback: the leaderboard's rows and the player's own row drawn, its dogs moving while the loop
// otherwise sleeps, and the social log-in pop-up answered through a real click. Skipped in
// headless runs.
#include "engine/core/Time.h"
#include "engine/host/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Image.h"
#include "game/boot/LogicMan.h"
#include "game/bridge/NativeCallBack.h"
#include "game/config/ConfigMan.h"
#include "game/frame/DialogManager.h"
#include "game/frame/HttpManager.h"
#include "game/gameplay/LeaderboardDogAnim.h"
#include "game/online/HttpMan.h"
#include "game/online/LevelMan.h"
#include "game/player/PlayerMan.h"
#include "game/screens/FBLoginComponent.h"
#include "game/screens/MireloLeaderboardItemComponent.h"
#include "game/screens/MireloLeaderboardScene.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/game/VisualGame.h"
#include "tests/server/ServerFixture.h"

#include <chrono>
#include <set>

namespace {

// Ends a real run of the frame loop after `seconds` of wall time and notes the first row's dog
// picture at every frame the loop ran.
class StopAfter : public Component {
public:
    std::chrono::steady_clock::time_point deadline;
    Ref<LeaderboardDogAnim> dog;
    std::set<const Sprite*> pictures;

protected:
    void Update() override {
        if (LeaderboardDogAnim* d = dog.Get())
            if (Image* image = d->uiImage.Get()) pictures.insert(image->sprite.get());
        if (std::chrono::steady_clock::now() >= deadline) App::Quit();
    }
    double SecondsUntilDue() const override {
        return std::max(0.0, std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count());
    }
};

class OnlineVisual : public VisualGame {
protected:
    void SetUp() override {
        VisualGame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(NativeCallBack::CreateNode(), nullptr);
        ASSERT_TRUE(LogicMan::Instance()->StartGame());
        GameServerOptions options;
        options.appSecret = "app-secret";
        server = std::make_unique<RunningServer>(*serverData.store, options);
        ConfigMan::Instance()->serverConfig.release = {"http://127.0.0.1", std::to_string(server->port), "app-secret"};
        Prefs::SetString("deviceId", "device-1");
        Prefs::SetString("country", "DE");
        serverData.AddBoardPlayer("dev-a", "FR", 3, 42, "Ana");
        serverData.AddBoardPlayer("dev-b", "DE", 7, 31, "Bruno");
        serverData.AddBoardPlayer("device-1", "DE", 1, 25);
        serverData.AddBoardPlayer("dev-c", "IT", 12, 18, "Chiara");
        serverData.AddBoardPlayer("dev-d", "DE", 5, 9);
    }
    void TearDown() override {
        VisualGame::TearDown();
        server.reset();
    }
    // The board loaded, with the player's own row, and settled past the pop-ins.
    MireloLeaderboardScene* OpenBoard() {
        EXPECT_TRUE(SceneManager::LoadSceneNow("LeaderboardScene"));
        Node* root = Node::FindByName("LeaderboardScene");
        MireloLeaderboardScene* scene = root ? root->GetComponent<MireloLeaderboardScene>() : nullptr;
        if (!scene) return nullptr;
        EXPECT_TRUE(PumpUntil([&] { return !scene->IsLoading() && HttpManager::InFlight() == 0 && scene->myItem &&
                                           scene->myItem->node()->ActiveSelf(); },
                              [] { App::RunFrames(1); }));
        App::RunFrames(20);
        return scene;
    }
    // Real frames (the windowed loop: it sleeps until something is due) until `done` or 5 s.
    static bool RealFramesUntil(const std::function<bool()>& done) {
        const Uint64 deadline = SDL_GetTicks64() + 5000;
        while (!done() && SDL_GetTicks64() < deadline) {
            InputSystem::Get().WaitForEvent(0.05);
            App::Frame(1.0 / 60);
        }
        return done();
    }

    ServerData serverData;
    std::unique_ptr<RunningServer> server;
};

TEST_F(OnlineVisual, TheLeaderboardDrawsItsRowsTheirDogsAndThePlayersOwnRow) {
    MireloLeaderboardScene* scene = OpenBoard();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->shownRows, 5);
    Capture("online_leaderboard.png");
    // Row i's centre stands at canvas y 338 − 120 i; its dog at x −185.
    for (int i = 0; i < 5; ++i) {
        const Rgb fur = At(-185, 338 - 120.f * i - 20);
        EXPECT_FALSE(fur.White()) << "a dog on row " << i;
        EXPECT_TRUE(At(-300, 338 - 120.f * i + 40).White() || i == 2) << "a white row " << i;
    }
    // The player's row (third) is tinted in the list and repeated under it.
    const Rgb mine = At(-300, 98 + 40), pinned = At(-300, -565 + 40);
    EXPECT_GT(mine.b, mine.r + 20) << "tinted";
    EXPECT_GT(pinned.b, pinned.r + 20) << "the pinned row is tinted too";
    const Rgb tab = At(-300, 470);
    EXPECT_GT(tab.b, tab.r + 60) << "the World tab is the selected one";
}

TEST_F(OnlineVisual, TheDogsKeepMovingWhileTheLoopSleepsBetweenTheirFrames) {
    MireloLeaderboardScene* scene = OpenBoard();
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->items.empty());
    auto* stop = scene->node()->AddComponent<StopAfter>();
    stop->dog = scene->items[0]->dog;
    stop->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    const uint64_t before = Time::frameCount;
    Engine::Run();   // the windowed loop, as a player's game runs it
    const uint64_t frames = Time::frameCount - before;
    EXPECT_GE(stop->pictures.size(), 4u) << "the dog went through its poses";
    EXPECT_LT(frames, 40u) << "a frame per pose, not sixty a second";
    EXPECT_GE(frames, 8u);
}

TEST_F(OnlineVisual, TheLogInPopUpIsDrawnOverTheBoardAndARealClickAsksTheSdk) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool not found";
    ASSERT_NE(OpenBoard(), nullptr);
    std::optional<bool> loggedIn;
    LevelMan::Instance()->TryLogin([&](bool ok) { loggedIn = ok; }, true);
    App::RunFrames(30);
    ASSERT_NE(DialogManager::Instance()->TopDialog()->GetComponent<FBLoginComponent>(), nullptr);
    Capture("online_fb_login.png");
    EXPECT_TRUE(At(-250, 100).White()) << "panel";
    const Rgb button = At(150, -180);
    EXPECT_GT(button.b, button.r + 60) << "a blue log-in button";
    EXPECT_TRUE(At(-340, -600).Dark()) << "the board dimmed under it";

    // The log-in button at canvas (0, −180): window pixels (270, 615).
    ASSERT_EQ(std::system("xdotool search --sync --name '^Mirelo$' mousemove --window %1 270 615 click 1 &"), 0);
    ASSERT_TRUE(RealFramesUntil([&] { return !Bridge()->CallsOf("facebookLogin").empty(); }));
    Bridge()->SendCallback("onFacebookLoginResponse",
                           R"({"success":true,"errorMsg":"","id":"fb-9","token":"fb-token-9","email":"","name":"Dana"})");
    ASSERT_TRUE(RealFramesUntil([&] { return loggedIn.has_value(); }));
    EXPECT_EQ(loggedIn, std::optional<bool>(true));
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
    EXPECT_EQ(PlayerMan::Instance()->GetPlayerName(), "Dana");
}

}  // namespace
