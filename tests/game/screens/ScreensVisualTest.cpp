// The screens in a real window under Xvfb (ctest -L visual): the start screen, the level
// selection, the success dialog and the settings dialog are drawn, saved as PNGs next to the
// build and read back. Skipped in headless runs.
#include "engine/input/InputSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "game/boot/LogicMan.h"
#include "game/gameplay/GameMan.h"
#include "game/gameplay/MireloGameScene.h"
#include "game/player/PlayerMan.h"
#include "tests/engine/platform/FullDisk.h"
#include "tests/game/VisualGame.h"

using ScreensVisual = VisualGame;

TEST_F(ScreensVisual, TheStartScreenHasAGreenPlayAndAnOrangeLevelsButton) {
    Shoot("StartScene", "screens_start.png");
    EXPECT_TRUE(At(180, -200).Green()) << "Play";
    EXPECT_TRUE(At(180, -365).Orange()) << "Levels";
}

TEST_F(ScreensVisual, TheLevelSelectionClipsEachMiniatureToItsCard) {
    Shoot("DevScreensLevels", "screens_levels.png");   // the player's next level is 10: page 2
    // The white margin under each unlocked card's window stays white: nothing spills out of the mask.
    for (float x : {-180.f, 180.f})
        for (float y : {370.f, 0.f}) {
            EXPECT_TRUE(At(x - 90, y - 100).White()) << x << "," << y;
            EXPECT_TRUE(At(x + 90, y - 100).White()) << x << "," << y;
        }
    // Levels 11 and 12 are locked: a grey window.
    const Rgb locked = At(-260, -341);
    EXPECT_LT(locked.r, 200);
    EXPECT_LT(std::abs(locked.r - locked.b), 40) << "grey, not coloured";
}

TEST_F(ScreensVisual, TheSuccessDialogIsAWhitePanelWithTheRewardAndAGreenAdvertButton) {
    Shoot("DevScreensSuccess", "screens_success.png");
    EXPECT_TRUE(At(-270, 100).White()) << "panel";
    EXPECT_TRUE(At(180, -90).Green()) << "advert button";
    EXPECT_TRUE(At(120, -235).Orange()) << "next button";
    const Rgb dimmed = At(-340, -600);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 240) << "the dimming layer covers the scene";
}

TEST_F(ScreensVisual, TheSettingsDialogShowsItsSwitchesOn) {
    Shoot("DevScreensSettings", "screens_settings.png");
    EXPECT_TRUE(At(-280, -330).White()) << "panel";
    for (float y : {230.f, 95.f, -40.f}) EXPECT_TRUE(At(170, y).Green()) << "switch at " << y;
    EXPECT_TRUE(At(150, -200).Orange()) << "contact button";
}

// A save the full disk refuses: the player sees it told in a notice over the screen.
TEST_F(ScreensVisual, AFailedSaveIsToldInANoticeOverTheScreen) {
    FullDisk disk;   // the store opens through it
    Boot(MIRELO_RESOURCE_DIR, true);
    ASSERT_TRUE(LogicMan::Instance()->StartGame());
    Shoot("StartScene", "screens_save_failed_before.png");
    disk.SetFull(true);
    PlayerMan::Instance()->AddDiamonds(20, "test", "", 0, false);
    Snap("screens_save_failed.png");
    EXPECT_TRUE(At(-270, 0).White()) << "panel";
    const Rgb dimmed = At(-340, -600);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 240) << "the dimming layer covers the screen";
    Engine::Shutdown();   // before the disk goes
}

TEST_F(ScreensVisual, ARealClickOnAnUnlockedCardStartsItsLevel) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool not found";
    ASSERT_TRUE(SceneManager::LoadSceneNow("DevScreensLevels"));   // next level 10: levels 7–12
    App::RunFrames(10);
    ASSERT_EQ(SceneManager::GetActiveScene()->Name(), "LevelScene");
    // The top-right card (level 8) at canvas (180, 370): window pixels (405, 202), on its miniature.
    ASSERT_EQ(std::system("xdotool search --sync --name '^Mirelo$' mousemove --window %1 405 202 click 1 &"), 0);
    const Uint64 deadline = SDL_GetTicks64() + 5000;
    while (SceneManager::GetActiveScene()->Name() != "GameScene" && SDL_GetTicks64() < deadline) {
        InputSystem::Get().WaitForEvent(0.05);
        App::Frame(1.0 / 60);
    }
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "GameScene");
    EXPECT_EQ(GameMan::Instance()->CurrentLevel(), 8);
}

// Level 1 before a touch: the hand glides along the hint line while the line breathes, and each
// frame draws only the part of the window that changed over the last frame. Such a frame must equal
// the whole frame drawn anew, pixel for pixel.
TEST_F(ScreensVisual, LevelOnesGlidingHandDrawnInPartEqualsTheWholeFrame) {
    ASSERT_TRUE(LogicMan::Instance()->StartGame());
    GameMan::Instance()->RequestLevel(1);
    ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene"));
    App::RunFrames(60);   // past the pop-ins
    auto* backend = static_cast<SdlRenderBackend*>(RenderSystem::Get().Backend());
    auto read = [backend](std::vector<uint8_t>& rgba) {
        int w = 0, h = 0;
        return backend->ReadPixels(rgba, w, h);
    };
    int inPart = 0;
    for (int i = 0; i < 12; ++i) {
        App::RunFrames(1);   // after the whole frame below: whole again, into a back buffer kept since
        backend->CaptureNextFrame();
        App::RunFrames(1);
        std::vector<uint8_t> part, whole;
        ASSERT_TRUE(read(part));
        const RectI area = backend->LastDrawnArea();
        if (area.w * area.h < 540 * 960 / 2) ++inPart;
        backend->Invalidate();
        backend->CaptureNextFrame();
        RenderSystem::Get().RenderFrameNow();
        ASSERT_TRUE(read(whole));
        ASSERT_EQ(part.size(), whole.size());
        int differing = 0;
        for (size_t p = 0; p < part.size(); p += 4) differing += std::memcmp(&part[p], &whole[p], 3) != 0;
        EXPECT_EQ(differing, 0) << "frame " << i << " drawn in part differs from the whole frame";
    }
    if (backend->DrawsInPart()) {
        EXPECT_GE(inPart, 10) << "the gliding hand's frames draw only what changed";
    }
}

// Level 1 before a touch, once the hint lines' first breaths are over: they rest, and only the
// gliding hand's part of the window is drawn (a breath that never ends draws the whole line each
// frame, four times the hand's part).
TEST_F(ScreensVisual, LevelOnesHintLinesRestAndOnlyTheHandIsDrawn) {
    ASSERT_TRUE(LogicMan::Instance()->StartGame());
    GameMan::Instance()->RequestLevel(1);
    ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene"));
    auto* backend = static_cast<SdlRenderBackend*>(RenderSystem::Get().Backend());
    if (!backend->DrawsInPart()) GTEST_SKIP() << "this renderer draws whole frames";
    App::RunSeconds(MireloGameScene::kHintPulseSeconds * 2 * MireloGameScene::kHintBreaths + 1);
    const int handPart = 540 * 960 / 20;   // the hand and its ring, where they were and are: 103x165
    int presented = 0, small = 0;
    for (int i = 0; i < 120; ++i) {
        App::RunFrames(1);
        if (!backend->LastFramePresented()) continue;
        ++presented;
        const RectI area = backend->LastDrawnArea();
        small += area.w * area.h <= handPart;
    }
    EXPECT_GE(presented, 110) << "the hand glides every frame";
    // Once a pass the hand jumps back to the top: that frame draws from the bottom to the top.
    EXPECT_GE(small, presented - 4) << "frames drawing more than the hand's part";
}
