// The reward dialog in a real window under Xvfb (ctest -L visual): the development scene
// "EconomyShowcase" is drawn, saved as a PNG and read back. Skipped in headless runs.
#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Engine.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"
#include "game/services/AndroidUtils.h"
#include "game/services/ScriptedBridge.h"
#include "tests/engine/platform/TempFolder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(SDL_Surface* s, int x, int y) {
    Uint32 p = 0;
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    std::memcpy(&p, row, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return {r, g, b};
}

class EconomyVisual : public ::testing::Test {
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
        if (Engine::IsBooted()) Engine::Shutdown();
    }
    TempFolder data;
};

}  // namespace

TEST_F(EconomyVisual, TheRewardDialogIsAWhitePanelWithAGreenButtonOverTheDimmedScreen) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("EconomyShowcase"));
    App::RunFrames(30);   // past the 0.2 s pop-in
    const std::string path = std::string(MIRELO_BINARY_DIR) + "/economy_reward_dialog.png";
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    ASSERT_EQ(shot->w, 540);
    ASSERT_EQ(shot->h, 960);
    // 720×1280 canvas units at 0.75 px each; the panel is 580×660 units centred 20 units up.
    auto at = [&](float cx, float cy) { return PixelAt(shot, static_cast<int>(270 + cx * 0.75f), static_cast<int>(480 - cy * 0.75f)); };

    const Rgb panel = at(-230, -60);
    EXPECT_GT(panel.r, 240);
    EXPECT_GT(panel.g, 240);
    EXPECT_GT(panel.b, 240);

    const Rgb button = at(-120, -240);
    EXPECT_GT(button.g, button.r + 60) << "primary button green";
    EXPECT_GT(button.g, button.b + 60);

    const Rgb dimmed = at(-340, -560);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 240) << "the dimming layer covers the scene";

    int cyan = 0;   // the count "+50" in the diamonds' cyan
    for (int x = -120; x <= 120; x += 2) {
        const Rgb p = at(static_cast<float>(x), -110);
        if (p.b > 150 && p.g > 110 && p.r < 90) ++cyan;
    }
    EXPECT_GT(cyan, 5);
    SDL_FreeSurface(shot);
}
