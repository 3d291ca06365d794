// Lines drawn straight into 32-bit pixels: their coverage, their blending in every channel
// layout, their joins and their clip.
#include "engine/render/LineRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
// A small picture of one colour in RGBA byte order (red in the low byte).
struct Picture {
    int w, h;
    std::vector<uint32_t> px;
    Picture(int w_, int h_, uint32_t fill) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, fill) {}
    PixelTarget Target() {
        PixelTarget t;
        t.pixels = reinterpret_cast<uint8_t*>(px.data());
        t.pitch = w * 4;
        t.width = w;
        t.height = h;
        return t;
    }
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    int Red(int x, int y) const { return static_cast<int>(At(x, y) & 255); }
};

Vertex Point(float x, float y, float half, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Vertex v;
    v.x = x, v.y = y, v.u = half;
    v.r = r, v.g = g, v.b = b, v.a = a;
    return v;
}

void Draw(Picture& pic, const std::vector<Vertex>& points, float core, bool caps, RectI clip = {0, 0, 1 << 20, 1 << 20}) {
    LinePath path;
    path.points = points.data();
    path.count = static_cast<int>(points.size());
    path.shape = {core, caps, caps};
    RasteriseLine(pic.Target(), clip, path);
}

// SDL_BLENDMODE_BLEND's channel: src × a / 255 + dst × (255 − a) / 255, each rounded down.
int Blend(int src, int dst, int a) { return src * a / 255 + dst * (255 - a) / 255; }

// The disc texture's coverage at `dist` from the middle of a line of half width `half`.
int Coverage(float dist, float half, float core) {
    const float a = std::clamp((1 - dist / half) / (1 - core), 0.f, 1.f);
    return static_cast<int>(a * 255 + 0.5f);
}
}  // namespace

// Across a line the coverage is the disc texture's: solid to `core` of the half width, falling
// linearly to clear at the rim. Past an uncapped end there is nothing; a capped end is round, by
// the distance from the end point.
TEST(LineRaster, CoverageFallsFromTheCoreToTheRimAndRoundsOnlyCappedEnds) {
    for (bool caps : {false, true}) {
        SCOPED_TRACE(caps ? "capped" : "flat ends");
        Picture pic(100, 100, 0xFF000000u);
        Draw(pic, {Point(20, 50, 10, 255, 255, 255, 255), Point(80, 50, 10, 255, 255, 255, 255)}, 0.6f, caps);
        for (int y = 35; y < 65; ++y) EXPECT_EQ(pic.Red(50, y), Coverage(std::fabs(y + 0.5f - 50), 10, 0.6f)) << "row " << y;
        for (int x = 81; x < 95; ++x) {
            const float dist = std::hypot(x + 0.5f - 80, 0.5f);
            EXPECT_EQ(pic.Red(x, 50), caps ? Coverage(dist, 10, 0.6f) : 0) << "column " << x;
        }
        EXPECT_EQ(pic.Red(50, 50), 255);
        EXPECT_EQ(pic.At(50, 70), 0xFF000000u);   // beyond the rim, untouched
    }
}

namespace {
struct LayoutCase {
    const char* name;
    int r, g, b, a;   // shifts (SDL gives 0 for alpha where there is none)
    bool alpha;
    int fourth;       // where the alpha or spare byte is
};
}  // namespace

// Every channel lands in its own byte, whatever the layout (the window's surface has no alpha:
// its spare byte stays clear), and a translucent colour blends there as SDL blends a texel.
TEST(LineRaster, ChannelsBlendInTheirOwnBytesInEveryLayout) {
    const LayoutCase cases[] = {
        {"RGBA bytes", 0, 8, 16, 24, true, 24},
        {"ARGB words", 16, 8, 0, 24, true, 24},
        {"RGBA words", 24, 16, 8, 0, true, 0},
        {"XRGB words", 16, 8, 0, 0, false, 24},
    };
    const int bg[3] = {0x10, 0x60, 0xE0}, colour[3] = {0xF0, 0x30, 0x50};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int shifts[3] = {c.r, c.g, c.b};
        uint32_t fill = 0;
        for (int k = 0; k < 3; ++k) fill |= static_cast<uint32_t>(bg[k]) << shifts[k];
        if (c.alpha) fill |= 0x80u << c.fourth;
        Picture pic(60, 40, fill);
        PixelTarget t = pic.Target();
        t.rShift = c.r, t.gShift = c.g, t.bShift = c.b, t.aShift = c.a, t.alpha = c.alpha;
        const std::vector<Vertex> opaque = {Point(5, 10, 6, 0xF0, 0x30, 0x50, 255), Point(55, 10, 6, 0xF0, 0x30, 0x50, 255)};
        const std::vector<Vertex> glass = {Point(5, 30, 6, 0xF0, 0x30, 0x50, 0x70), Point(55, 30, 6, 0xF0, 0x30, 0x50, 0x70)};
        for (const auto* points : {&opaque, &glass}) {
            LinePath path;
            path.points = points->data();
            path.count = 2;
            path.shape.core = 0.5f;
            RasteriseLine(t, {0, 0, 60, 40}, path);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(static_cast<int>((pic.At(30, 10) >> shifts[k]) & 255), colour[k]) << "channel " << k;
            EXPECT_EQ(static_cast<int>((pic.At(30, 30) >> shifts[k]) & 255), Blend(colour[k], bg[k], 0x70)) << "channel " << k;
        }
        const uint32_t spare = (pic.At(30, 30) >> c.fourth) & 255;
        EXPECT_EQ(spare, c.alpha ? static_cast<uint32_t>(0x70 + 0x80 * (255 - 0x70) / 255) : 0u);
        EXPECT_EQ(pic.At(30, 20), fill);   // between the lines
    }
}

// A translucent line shows the same colour all along its middle: where its segments join, gently
// or in a row of short steps, no pixel is drawn twice (which would show darker).
TEST(LineRaster, JoinsOfATranslucentLineAreDrawnOnce) {
    struct Case {
        const char* name;
        std::vector<Vertex> points;
    };
    const Case cases[] = {
        {"gentle bends", {Point(10, 60, 12, 255, 255, 255, 128), Point(60, 50, 12, 255, 255, 255, 128),
                          Point(110, 62, 12, 255, 255, 255, 128), Point(160, 40, 12, 255, 255, 255, 128),
                          Point(190, 45, 12, 255, 255, 255, 128)}},
        {"short steps, wider than long", {}},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (int k = 0; k <= 10; ++k)
        all[1].points.push_back(Point(10 + 18.f * k, 50 + 3 * std::sin(k * 0.7f), 25, 255, 255, 255, 128));
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        Picture pic(200, 100, 0xFF000000u);
        Draw(pic, c.points, 0.8f, true);
        const int once = Blend(255, 0, 128);
        int twice = 0, checked = 0;
        for (size_t i = 0; i + 1 < c.points.size(); ++i)
            for (float f = 0; f <= 1; f += 0.05f) {
                const int x = static_cast<int>(c.points[i].x + (c.points[i + 1].x - c.points[i].x) * f);
                const int y = static_cast<int>(c.points[i].y + (c.points[i + 1].y - c.points[i].y) * f);
                ++checked;
                twice += pic.Red(x, y) != once;
            }
        EXPECT_GT(checked, 50);
        EXPECT_EQ(twice, 0);
    }
}

// Nothing is drawn outside the clip rectangle, and inside it the line is as it is unclipped.
TEST(LineRaster, TheClipRectangleBoundsThePixels) {
    const std::vector<Vertex> points = {Point(5, 5, 8, 200, 100, 50, 255), Point(95, 75, 8, 200, 100, 50, 255),
                                        Point(30, 95, 8, 200, 100, 50, 255)};
    Picture whole(100, 100, 0xFF202020u), clipped(100, 100, 0xFF202020u);
    Draw(whole, points, 0.7f, true);
    const RectI clip{20, 30, 50, 45};
    Draw(clipped, points, 0.7f, true, clip);
    int inside = 0, lit = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            if (clip.Contains(x + 0.5f, y + 0.5f)) {
                EXPECT_EQ(clipped.At(x, y), whole.At(x, y)) << x << "," << y;
                ++inside;
                lit += whole.At(x, y) != 0xFF202020u;
            } else {
                EXPECT_EQ(clipped.At(x, y), 0xFF202020u) << x << "," << y;
            }
        }
    EXPECT_GT(lit, 300);
    EXPECT_EQ(inside, 50 * 45);
}
