#pragma once
// The real game in a real 540×960 window under Xvfb (ctest -L visual): scenes are drawn, saved as
// PNGs next to the build and read back pixel by pixel. Skipped in the ordinary headless runs.
#include "engine/core/App.h"
#include "engine/render/RenderSystem.h"
#include "tests/game/TestGame.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <string>

struct Rgb {
    int r, g, b;
    bool White() const { return r > 240 && g > 240 && b > 240; }
    bool Green() const { return g > r + 60 && g > b + 40; }
    bool Orange() const { return r > 200 && g > 130 && b < 110; }
    bool Dark() const { return r + g + b < 240; }
};

class VisualGame : public TestGame {
protected:
    void SetUp() override {
        if (!std::getenv("MIRELO_VISUAL")) GTEST_SKIP() << "visual: run with ctest -L visual";
        Boot(MIRELO_RESOURCE_DIR, true);
    }
    void TearDown() override {
        if (shot) SDL_FreeSurface(shot);
        if (Engine::IsBooted()) TestGame::TearDown();
    }
    // Opens the scene, lets it settle (past every pop-in) and reads its picture back.
    void Shoot(const std::string& scene, const std::string& file, int frames = 40) {
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene));
        Snap(file, frames);
    }
    // The scene as it is after `frames` more.
    void Snap(const std::string& file, int frames = 40) {
        App::RunFrames(frames);
        Capture(file);
    }
    // Saves what the window shows now (next to the build) and reads it back.
    void Capture(const std::string& file) {
        const std::string path = std::string(MIRELO_BINARY_DIR) + "/" + file;
        ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
        if (shot) SDL_FreeSurface(shot);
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

    SDL_Surface* shot = nullptr;
};
