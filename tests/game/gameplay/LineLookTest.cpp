// What a drawn line, a hint line and running water look like, held against reference pictures of
// level 1 (tests/data/looks): a change in how lines are drawn must keep their look. The pictures
// are the headless screenshots (the software renderer in memory), so they are the same on every
// machine. MIRELO_WRITE_LOOKS=DIR writes this build's pictures to DIR instead of comparing.
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/gameplay/SheepAnim.h"
#include "tests/game/gameplay/SceneFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

Surface Load(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    return Surface(rgba, SDL_FreeSurface);
}

struct Difference {
    double mean = 0;      // mean absolute difference of the colour channels, 0..255
    int far = 0;          // pixels where a channel differs by more than kFar
    int pixels = 0;
    static constexpr int kFar = 48;
};

Difference Compare(SDL_Surface* a, SDL_Surface* b) {
    Difference d;
    double sum = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                int diff = std::abs(ra[x * 4 + c] - rb[x * 4 + c]);
                sum += diff;
                worst = std::max(worst, diff);
            }
            if (worst > Difference::kFar) ++d.far;
            ++d.pixels;
        }
    }
    d.mean = sum / (3.0 * d.pixels);
    return d;
}

class LineLookTest : public SceneTest {
protected:
    // Shoots the frame and holds it against its reference (or writes it as one): at most
    // `farPixels` of its 921,600 pixels may be far off.
    void Look(const std::string& name, int farPixels) {
        const char* write = std::getenv("MIRELO_WRITE_LOOKS");
        const std::string shot = write ? std::string(write) + "/" + name + ".png"
                                       : std::string(MIRELO_BINARY_DIR) + "/look_" + name + ".png";
        ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(shot));
        if (write) return;
        Surface now = Load(shot), reference = Load(std::string(MIRELO_TEST_DATA_DIR) + "/looks/" + name + ".png");
        ASSERT_TRUE(now && reference) << name;
        ASSERT_EQ(now->w, reference->w);
        ASSERT_EQ(now->h, reference->h);
        Difference d = Compare(now.get(), reference.get());
        SCOPED_TRACE(name + ": mean difference " + std::to_string(d.mean) + ", " + std::to_string(d.far) +
                     " pixels far off (" + shot + ")");
        RecordProperty(name + "_far_pixels", d.far);
        // The soft edges round a little differently from the pictures' renderer (and the water has
        // lost the seam down its middle): hundreds of pixels. The software renderer now draws lines
        // itself, where SDL's triangles sat a quarter of a pixel up and left (their corners rounded
        // down to half pixels): along the water's bends, some hundreds more. A line moved by a pixel
        // costs thousands, a lost round cap at the finger about three hundred more.
        EXPECT_LT(d.mean, 0.6);
        EXPECT_LT(d.far, farPixels);
    }
};
}  // namespace

TEST_F(LineLookTest, ADrawnLineAHintLineAndWaterLookAsTheyDid) {
    ASSERT_NE(Open(1), nullptr);
    // The pictures were taken while the tub's animal looped without a rest: show the same picture.
    for (SheepAnim* animal : Scene()->ndGameView->GetComponentsInChildren<SheepAnim>(true)) animal->loopRest = 0;
    // The hint line at the top of its breath (the pulse starts there).
    auto hint = Scene()->ndHintView->GetComponentsInChildren<LineRenderer>();
    ASSERT_FALSE(hint.empty());
    ASSERT_GT(hint.front()->colorGradient.Evaluate(0.5f).a, 0.99f);
    Look("hint", 150);
    // A line on its way, with corners both ways.
    Touch(TouchPhase::Began, {0, 3.5f});
    for (PointPos p : {PointPos{0, 3.0f}, {0.3f, 2.5f}, {0.6f, 2.0f}, {0.6f, 1.5f}, {0.2f, 1.0f}, {0, 0.5f}})
        Touch(TouchPhase::Moved, p);
    App::RunFrames(2);
    Look("drawn", 850);
    // Finished at the tub: the water on its way down.
    for (float y = 0.25f; y > -3.6f; y -= 0.25f) Touch(TouchPhase::Moved, {0, y});
    Touch(TouchPhase::Ended, {0, -3.5f});
    ASSERT_EQ(Scene()->gameStep, GameStep_CheckWin);
    App::RunFrames(50);
    Look("water", 2100);
}
