// The screens in a real window under Xvfb (ctest -L visual): the start screen, the level
// selection, the success dialog and the settings dialog are drawn, saved as PNGs next to the
// build and read back. Skipped in headless runs.
#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"
#include "game/gameplay/GameMan.h"
#include "game/services/AndroidUtils.h"
#include "game/services/ScriptedBridge.h"
#include "tests/engine/platform/TempFolder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Rgb {
    int r, g, b;
    bool White() const { return r > 240 && g > 240 && b > 240; }
    bool Green() const { return g > r + 60 && g > b + 40; }
    bool Orange() const { return r > 200 && g > 130 && b < 110; }
};

class ScreensVisual : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("MIRELO_VISUAL")) GTEST_SKIP() << "visual: run with ctest -L visual";
        EngineOptions options;
        options.dataDir = data.path;
        options.resourceDir = MIRELO_RESOURCE_DIR;
        options.width = 540;
        options.height = 960;
        std::string error;
        ASSERT_TRUE(Engine::Boot(options, error)) << error;
        RegisterGameTypes();
        AndroidUtils::SetBridge(std::make_unique<ScriptedBridge>());
    }
    void TearDown() override {
        if (shot) SDL_FreeSurface(shot);
        if (Engine::IsBooted()) Engine::Shutdown();
    }
    // Opens the scene, lets it settle and reads its picture back.
    void Shoot(const std::string& scene, const std::string& file) {
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene));
        App::RunFrames(40);   // past every pop-in
        const std::string path = std::string(MIRELO_BINARY_DIR) + "/" + file;
        ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
        shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr) << IMG_GetError();
        ASSERT_EQ(shot->w, 540);
        ASSERT_EQ(shot->h, 960);
    }
    // The pixel at canvas point (x, y) of the 720×1280 canvas (0.75 px a unit, y up from the centre).
    Rgb At(float x, float y) const {
        const int px = static_cast<int>(270 + x * 0.75f), py = static_cast<int>(480 - y * 0.75f);
        Uint32 p = 0;
        const Uint8* row = static_cast<const Uint8*>(shot->pixels) + py * shot->pitch + px * shot->format->BytesPerPixel;
        std::memcpy(&p, row, shot->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(p, shot->format, &r, &g, &b);
        return {r, g, b};
    }

    TempFolder data;
    SDL_Surface* shot = nullptr;
};

}  // namespace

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
    EXPECT_EQ(GameMan::Instance()->currentLevel, 8);
}
