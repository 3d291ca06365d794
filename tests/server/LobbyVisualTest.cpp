// The challenge lobby and the player's own levels in a real window under Xvfb (ctest -L visual), with
// levels from the real server on loopback: drawn, saved as PNGs next to the build and read back.
// Skipped in headless runs.
#include "engine/platform/Prefs.h"
#include "game/boot/LogicMan.h"
#include "game/online/LevelMan.h"
#include "game/screens/OnlineLevelList.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/game/VisualGame.h"
#include "tests/server/SharedLevels.h"

#include "engine/input/InputSystem.h"
#include "game/gameplay/MireloGameScene.h"

#include <cstdlib>

namespace {

class LobbyVisual : public VisualGame {
protected:
    void SetUp() override {
        VisualGame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(LogicMan::Instance()->StartGame());
        shared.Start();
        Prefs::SetString("deviceId", "device-1");
    }
    void TearDown() override {
        VisualGame::TearDown();
        shared.Stop();
    }
    // Opens the screen, waits for its list and takes its picture.
    template <class T>
    void ShootList(const std::string& scene, const std::string& file) {
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene));
        App::RunFrames(1);
        T* list = Node::FindByName(scene)->GetComponent<T>();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(PumpUntil([list] { return !list->loading; }, [] { App::RunFrames(1); }));
        ASSERT_EQ(list->levels.size(), 3u);
        Snap(file);
    }
    // How many pixels of the canvas rectangle (centre, size) are not the miniature's pale background:
    // the pieces of a drawn level.
    int Drawn(float x, float y, float w, float h) const {
        int count = 0;
        for (float px = x - w / 2; px < x + w / 2; px += 2)
            for (float py = y - h / 2; py < y + h / 2; py += 2) {
                const Rgb c = At(px, py);
                if (std::abs(c.r - 0xEA) + std::abs(c.g - 0xF6) + std::abs(c.b - 0xFB) > 60) ++count;
            }
        return count;
    }

    SharedLevels shared;
};

TEST_F(LobbyVisual, TheNewestListShowsACardPerLevelWithItsLiveMiniature) {
    for (const char* author : {"Ana", "Bo", "Cy"}) shared.Publish(author, 4, 1, 2);
    LevelMan::Instance()->currentLevelType = LevelType_Newest;
    ShootList<OnlineLevelList>("EditorLevelScene", "lobby_newest.png");
    const Rgb tab = At(0, 500);
    EXPECT_GT(tab.b, tab.r + 60) << "the chosen tab is blue";
    const Rgb other = At(-228, 526);   // above its name
    EXPECT_GT(other.r, 180) << "the others are pale";
    // Three cards: white panels, each with its level drawn in its window; the fourth place is empty.
    for (auto [x, y] : {std::pair{-172.f, 135.f}, std::pair{172.f, 135.f}, std::pair{-172.f, -295.f}}) {
        EXPECT_TRUE(At(x - 150, y - 190).White()) << x << "," << y;
        EXPECT_GT(Drawn(x, y + 58, 270, 250), 100) << "a miniature at " << x << "," << y;
        EXPECT_TRUE(At(x, y - 104).Dark() || Drawn(x, y - 104, 120, 30) > 20) << "the author's name";
    }
    EXPECT_FALSE(At(172 - 150, -295 - 190).White()) << "no fourth card";
    EXPECT_TRUE(At(200, -608).Green()) << "More";
}

TEST_F(LobbyVisual, MyLevelsShowEachLevelWithItsStateAndItsEditAndDeleteButtons) {
    const int64_t me = shared.data.store->LoginPlayer("device-1", "", "DE", 1);
    for (int i = 0; i < 3; ++i) {
        const int64_t id = shared.data.store->AddLevel(me, "Me", kSmallLevel);
        if (i == 0) shared.data.store->SetReview(id, true, false);
    }
    ShootList<OnlineLevelList>("MyLevelScene", "my_levels.png");
    for (auto [x, y] : {std::pair{-172.f, 255.f}, std::pair{172.f, 255.f}, std::pair{-172.f, -215.f}}) {
        EXPECT_GT(Drawn(x, y + 58, 270, 250), 100) << "a miniature at " << x << "," << y;
        const Rgb del = At(x + 112 + 24, y + 160 - 20);   // beside its cross
        EXPECT_GT(del.r, del.g + 60) << "a red delete button at " << x << "," << y;
        const Rgb edit = At(x - 112 - 24, y + 160 - 20);
        EXPECT_GT(edit.b, edit.r + 40) << "a blue edit button at " << x << "," << y;
    }
    EXPECT_TRUE(At(-80, -585).Green()) << "New Level";
}

// What the lobby was made for: a real click on a card, and its shared level on the board.
TEST_F(LobbyVisual, ARealClickOnACardPlaysItsSharedLevel) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool not found";
    const int64_t oldest = shared.Publish("Ana");
    for (const char* author : {"Bo", "Cy", "Di"}) shared.Publish(author);
    LevelMan::Instance()->currentLevelType = LevelType_Newest;
    ASSERT_TRUE(SceneManager::LoadSceneNow("EditorLevelScene"));
    auto* lobby = Node::FindByName("EditorLevelScene")->GetComponent<OnlineLevelList>();
    // Until its cards are there: the list asks the server from its first frame, and frames of a still
    // screen cost no time at all.
    ASSERT_TRUE(PumpUntil([lobby] { return lobby->levels.size() == 4; }, [] { App::RunFrames(1); }));
    App::RunFrames(10);
    // The bottom-right card (the fourth newest, Ana's) at canvas (172, -295): window pixels (399, 701).
    ASSERT_EQ(std::system("xdotool search --sync --name '^Mirelo$' mousemove --window %1 399 701 click 1 &"), 0);
    const Uint64 deadline = SDL_GetTicks64() + 5000;
    while (SceneManager::GetActiveScene()->Name() != "GameScene" && SDL_GetTicks64() < deadline) {
        InputSystem::Get().WaitForEvent(0.05);
        App::Frame(1.0 / 60);
    }
    ASSERT_EQ(SceneManager::GetActiveScene()->Name(), "GameScene");
    Snap("lobby_played.png");
    ASSERT_NE(MireloGameScene::Instance.Get(), nullptr);
    EXPECT_EQ(MireloGameScene::Instance->config.id, oldest);
    // The shared pieces on the board: the tap high up and the bathtub low down, on the middle column.
    EXPECT_GT(Drawn(5, 325, 80, 80), 50) << "the tap";
    EXPECT_GT(Drawn(5, -410, 100, 80), 50) << "the bathtub";
}

}  // namespace
