// What the SDL2 backend puts on the screen when frames repeat: a frame equal to the one shown is
// neither drawn nor presented, anything that differs (geometry, colour, texture, clip, background,
// letterbox) or may have lost the screen's pixels draws again, and a change to a part of the screen
// draws only that part, to the same pixels as the whole frame. Runs on the software renderer in
// memory, so it needs no display.
#include "engine/render/RenderFrame.h"
#include "engine/render/SdlRenderBackend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {
constexpr int kW = 96, kH = 64;

// A small scene: a background, a textured quad and an untextured one, maybe clipped.
struct Scene {
    Color background{0.2f, 0.4f, 0.6f, 1};
    RectI viewport{0, 0, kW, kH};
    Vec2 sprite{10, 10};
    int texture = 0;   // which of the fixture's textures the sprite shows
    Color tint{1, 0.5f, 0, 1};
    bool clipped = false;
    RectI clip{0, 0, kW, kH};
    bool extra = false;   // one more quad at the end
};

class FramePresent : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(backend.InitOffscreen(kW, kH, error)) << error;
        for (uint32_t rgba : {0xFF0000FFu, 0xFF00FF00u}) {   // red, green (RGBA32 bytes)
            std::vector<uint32_t> texels(16, rgba);
            textures.push_back(backend.CreateTexture(4, 4, texels.data(), 16, false));
        }
    }

    // Draws the scene as the renderer would; true when the frame was presented.
    bool Draw(const Scene& s) {
        RenderFrame frame(backend);
        frame.toPixels = Affine2D{};
        if (s.clipped) frame.clips = {s.clip};
        backend.BeginFrame(Color::Black(), s.viewport, s.background);
        frame.AddQuad(s.sprite, s.sprite + Vec2{16, 16}, {0, 0}, {1, 1}, Color::White());
        frame.Submit(textures[static_cast<size_t>(s.texture)], nullptr);
        frame.AddQuad({40, 20}, {70, 40}, {0, 0}, {1, 1}, s.tint);
        frame.Submit(0, nullptr);
        if (s.extra) {
            frame.AddQuad({2, 50}, {8, 60}, {0, 0}, {1, 1}, Color::White());
            frame.Submit(0, nullptr);
        }
        backend.EndFrame();
        return backend.LastFramePresented();
    }

    // The pixel at (x, y) of a frame drawn now with capture, as 0xRRGGBB.
    uint32_t CapturedPixel(int x, int y) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!backend.ReadPixels(rgba, w, h)) return 0xFFFFFFFFu;
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }

    SdlRenderBackend backend;
    std::vector<TextureId> textures;
};

struct ChangeCase {
    std::string name;
    std::function<void(Scene&)> change;
    bool presented;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class FrameChange : public FramePresent, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(FrameChange, OnlyAFrameThatDiffersFromTheOneShownIsPresented) {
    Scene s;
    ASSERT_TRUE(Draw(s));
    ASSERT_FALSE(Draw(s)) << "the same frame twice";
    GetParam().change(s);
    EXPECT_EQ(Draw(s), GetParam().presented);
    EXPECT_FALSE(Draw(s)) << "once shown, the changed frame is the one on the screen";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameChange,
    ::testing::Values(ChangeCase{"Nothing", [](Scene&) {}, false},
                      ChangeCase{"AQuarterPixelMove", [](Scene& s) { s.sprite.x += 0.25f; }, true},
                      ChangeCase{"AColourOneStepOff", [](Scene& s) { s.tint.g += 1.f / 255; }, true},
                      ChangeCase{"AnotherTexture", [](Scene& s) { s.texture = 1; }, true},
                      ChangeCase{"AClip", [](Scene& s) { s.clipped = true, s.clip = {0, 0, 50, 50}; }, true},
                      ChangeCase{"TheBackground", [](Scene& s) { s.background.r = 0.3f; }, true},
                      ChangeCase{"ALetterbox", [](Scene& s) { s.viewport = {8, 0, kW - 16, kH}; }, true},
                      ChangeCase{"OneMoreDraw", [](Scene& s) { s.extra = true; }, true}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST_F(FramePresent, AnInvalidatedScreenAndAScreenshotDrawTheUnchangedFrameAgain) {
    Scene s;
    Draw(s);
    backend.Invalidate();
    EXPECT_TRUE(Draw(s)) << "after an expose";
    EXPECT_FALSE(Draw(s));
    backend.CaptureNextFrame();
    Draw(s);
    EXPECT_EQ(CapturedPixel(12, 12), 0xFF0000u) << "the screenshot shows the sprite";
    EXPECT_EQ(CapturedPixel(50, 30), 0xFF8000u) << "and the tinted quad";
}

// A texture freed while the frame that uses it is being recorded (a text re-rasterised later in
// the same frame) still shows in that frame.
TEST_F(FramePresent, ATextureDestroyedDuringTheFrameStillDrawsInIt) {
    Scene s;
    RenderFrame frame(backend);
    backend.CaptureNextFrame();
    backend.BeginFrame(Color::Black(), s.viewport, s.background);
    frame.AddQuad(s.sprite, s.sprite + Vec2{16, 16}, {0, 0}, {1, 1}, Color::White());
    frame.Submit(textures[0], nullptr);
    backend.DestroyTexture(textures[0]);
    int w = 0, h = 0;
    EXPECT_FALSE(backend.TextureSize(textures[0], w, h)) << "gone for the callers at once";
    backend.EndFrame();
    EXPECT_EQ(CapturedPixel(12, 12), 0xFF0000u);
}

// A moving picture: a stretched, smoothed background image, a sprite gliding by fractions of a
// pixel over it and a veil whose alpha breathes (the hand guide over the hint line on level 1).
struct Glide {
    Vec2 sprite;
    float veil;
};

class FramePart : public FramePresent {
protected:
    void SetUp() override {
        FramePresent::SetUp();
        std::vector<uint32_t> texels(64);
        for (int i = 0; i < 64; ++i) texels[static_cast<size_t>(i)] = 0xFF000000u | uint32_t(i * 37 % 256) << 8 | uint32_t(i * 4);
        image = backend.CreateTexture(8, 8, texels.data(), 32, true);
    }

    void DrawGlide(const Glide& g, const RectI& viewport) {
        RenderFrame frame(backend);
        backend.BeginFrame(Color::Black(), viewport, Color{0.9f, 0.95f, 1, 1});
        frame.AddQuad({float(viewport.x), float(viewport.y)}, {float(viewport.x + viewport.w), float(viewport.y + viewport.h)},
                      {0, 0}, {1, 1}, Color::White());
        frame.Submit(image, nullptr);
        frame.AddQuad({30, 8}, {60, 56}, {0, 0}, {1, 1}, Color{0.2f, 1, 0.5f, g.veil});
        frame.Submit(0, nullptr);
        frame.AddQuad(g.sprite, g.sprite + Vec2{13.5f, 13.5f}, {0, 0}, {1, 1}, Color::White());
        frame.Submit(textures[0], nullptr);
        backend.EndFrame();
    }

    std::vector<uint8_t> Pixels() {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        backend.ReadPixels(rgba, w, h);
        return rgba;
    }

    TextureId image = 0;
};

TEST_F(FramePart, AFrameDrawnOnlyWhereItChangedEqualsTheWholeFrame) {
    for (RectI viewport : {RectI{0, 0, kW, kH}, RectI{12, 0, kW - 24, kH}}) {
        SCOPED_TRACE(viewport.x ? "letterboxed" : "full");
        std::vector<Glide> path;
        for (int i = 0; i < 12; ++i) path.push_back({{14 + i * 3.37f, 20 + i * 1.61f}, 0.3f + 0.05f * static_cast<float>(i % 5)});
        std::vector<std::vector<uint8_t>> parts;
        backend.Invalidate();
        for (const Glide& g : path) {
            backend.CaptureNextFrame();
            DrawGlide(g, viewport);
            parts.push_back(Pixels());
            if (parts.size() > 1) {
                RectI area = backend.LastDrawnArea();
                EXPECT_LT(area.w * area.h, kW * kH / 2) << "frame " << parts.size() << " drew more than its change";
            }
        }
        for (size_t i = 0; i < path.size(); ++i) {
            backend.Invalidate();
            backend.CaptureNextFrame();
            DrawGlide(path[i], viewport);
            EXPECT_TRUE(Pixels() == parts[i]) << "frame " << i << " drawn in part differs from the whole frame";
        }
    }
}
}  // namespace
