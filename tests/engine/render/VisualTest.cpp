// A real window under Xvfb (run by ctest -L visual): the scene is drawn by the SDL2 backend with
// each renderer, saved as a PNG, and read back pixel by pixel.
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Text.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 12) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r << ","
                                         << want.g << "," << want.b << ")";
}

class RenderVisual : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!std::getenv("MIRELO_VISUAL")) GTEST_SKIP() << "visual: run with ctest -L visual";
        RegisterRenderTypes();
        Resources::SetRoot(std::string(MIRELO_RESOURCE_DIR) + "/../tests/data/render");
        SceneManager::CreateEmptyScene("Visual");
        RenderOptions o;
        o.width = 360;
        o.height = 640;
        o.software = GetParam();
        o.vsync = false;
        o.title = "Mirelo visual test";
        ASSERT_TRUE(RenderSystem::Get().Init(o));
        App::AddSystem(&RenderSystem::Get());
    }
    void TearDown() override {
        App::Shutdown();
        App::RemoveSystem(&RenderSystem::Get());
        RenderSystem::Get().Shutdown();
        FontLibrary::CloseAll();
    }
};
}  // namespace

TEST_P(RenderVisual, ScreenshotShowsSpritesLinesAndUIWhereTheSceneSaysSo) {
    auto* cam = Node::Create("Camera")->AddComponent<Camera>();
    cam->backgroundColor = Color::Rgb255(0xEA, 0xF6, 0xFB);
    // 640 pixels high for 12.8 units: 50 pixels per unit, origin at (180, 320).
    auto* sprite = Node::Create("Red")->AddComponent<SpriteRenderer>();
    sprite->sprite = Resources::LoadSprite("Test#square");
    ASSERT_NE(sprite->sprite, nullptr);
    sprite->node()->SetPosition({-2, 3, 0});
    sprite->node()->SetLocalRotation(30);
    auto* line = Node::Create("Water")->AddComponent<LineRenderer>();
    line->SetPositions({{0, -2, 0}, {2, -2, 0}, {2, -4, 0}});
    line->startWidth = line->endWidth = 0.5f;
    line->numCapVertices = line->numCornerVertices = 4;
    line->colorGradient.SetKeys({{Color::Rgb255(0, 149, 241), 0}, {Color::Rgb255(0, 149, 241), 1}}, {{1, 0}, {1, 1}});

    Node* canvasNode = Node::Create("Canvas");
    canvasNode->AddComponent<RectTransform>();
    canvasNode->AddComponent<Canvas>();
    Node* button = Node::Create("Button", canvasNode);
    auto* rt = button->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->sizeDelta = {200, 100};   // canvas units: 100×50 window pixels at the top right
    auto* image = button->AddComponent<Image>();
    image->color = Color::Rgb255(0x4C, 0xD9, 0x64);
    Node* label = Node::Create("Label", button);
    auto* lrt = label->AddComponent<RectTransform>();
    lrt->StretchToParent();
    auto* text = label->AddComponent<Text>();
    text->text = "关卡 Go";
    text->fontSize = 60;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::Rgb255(0x2B, 0x2D, 0x42);

    App::RunFrames(3);
    std::string path = std::string(MIRELO_BINARY_DIR) + (GetParam() ? "/render_visual_software.png" : "/render_visual_gl.png");
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 360);
    EXPECT_EQ(shot->h, 640);
    SDL_LockSurface(shot);
    EXPECT_TRUE(Near(PixelAt(shot, 10, 600), {0xEA, 0xF6, 0xFB}));   // background
    EXPECT_TRUE(Near(PixelAt(shot, 80, 170), {255, 0, 0}));          // the sprite's centre
    EXPECT_TRUE(Near(PixelAt(shot, 80, 200), {0xEA, 0xF6, 0xFB}));   // just below its rotated square
    EXPECT_TRUE(Near(PixelAt(shot, 230, 420), {0, 149, 241}));        // along the first segment
    EXPECT_TRUE(Near(PixelAt(shot, 280, 470), {0, 149, 241}));        // along the second
    EXPECT_TRUE(Near(PixelAt(shot, 280, 420), {0, 149, 241}));        // the round corner
    EXPECT_TRUE(Near(PixelAt(shot, 262, 5), {0x4C, 0xD9, 0x64}));     // the button's corner
    // The label drew dark glyphs somewhere on the button.
    int dark = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 260; x < 360; ++x) {
            Rgb p = PixelAt(shot, x, y);
            if (p.r < 100 && p.g < 100) ++dark;
        }
    EXPECT_GT(dark, 20);
    SDL_UnlockSurface(shot);
    SDL_FreeSurface(shot);
}

// A sprite made at run time from decoded pixels (a downloaded picture): 2 × 1 pixels, red then blue,
// one pixel a world unit, so each half covers 50 × 50 window pixels beside the centre.
TEST_P(RenderVisual, ASpriteMadeFromPixelsShowsThem) {
    auto* cam = Node::Create("Camera")->AddComponent<Camera>();
    cam->backgroundColor = Color::Rgb255(0xEA, 0xF6, 0xFB);
    auto picture = std::make_shared<Sprite>();
    picture->name = "picture";
    picture->atlas = "remote";
    picture->pixelWidth = 2;
    picture->pixelHeight = 1;
    picture->pixelsPerUnit = 1;
    picture->pixels = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255});
    auto* sprite = Node::Create("Picture")->AddComponent<SpriteRenderer>();
    sprite->sprite = picture;

    App::RunFrames(3);
    std::string path = std::string(MIRELO_BINARY_DIR) + (GetParam() ? "/render_pixels_software.png" : "/render_pixels_gl.png");
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_LockSurface(shot);
    EXPECT_TRUE(Near(PixelAt(shot, 140, 320), {255, 0, 0}, 40));       // the left half
    EXPECT_TRUE(Near(PixelAt(shot, 220, 320), {0, 0, 255}, 40));       // the right half
    EXPECT_TRUE(Near(PixelAt(shot, 180, 280), {0xEA, 0xF6, 0xFB}));    // above it
    SDL_UnlockSurface(shot);
    SDL_FreeSurface(shot);
}

// A drawn line as the game makes it: segments of one order, each with a round cap and an outline.
// The edge is blue beside the white core on both renderers, and no segment's edge cuts into the
// segment before it at their join.
TEST_P(RenderVisual, ADrawnLineIsWhiteWithABlueEdgeThatStaysUnderItsSegments) {
    auto* cam = Node::Create("Camera")->AddComponent<Camera>();
    cam->backgroundColor = Color::Rgb255(0xEA, 0xF6, 0xFB);
    // 50 pixels per unit, origin at (180, 320): the segments run along y = 320 from x = 80 to 280.
    for (float x0 : {-2.f, 0.f}) {
        auto* segment = Node::Create("Segment")->AddComponent<LineRenderer>();
        segment->SetPositions({{x0, 0, 0}, {x0 + 2, 0, 0}});
        segment->startWidth = segment->endWidth = 0.3f;   // 7.5 pixels each side
        segment->numCapVertices = 6;
        segment->outlineWidth = 0.08f;   // solid from 9.5 to 11.5 pixels out (past the core's 2-pixel fringe)
        segment->outlineColor = Color::Rgb255(0x2A, 0x5F, 0xA8);
        segment->sortingOrder = -120;
    }
    App::RunFrames(3);
    std::string path = std::string(MIRELO_BINARY_DIR) + (GetParam() ? "/line_edge_software.png" : "/line_edge_gl.png");
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_LockSurface(shot);
    EXPECT_TRUE(Near(PixelAt(shot, 120, 320), {255, 255, 255}));   // the core
    EXPECT_TRUE(Near(PixelAt(shot, 171, 320), {255, 255, 255}));   // just before the join, in reach of the next edge
    EXPECT_TRUE(Near(PixelAt(shot, 120, 309), {0x2A, 0x5F, 0xA8}, 40));   // 10.5 pixels out: the edge
    EXPECT_TRUE(Near(PixelAt(shot, 120, 300), {0xEA, 0xF6, 0xFB}));       // 20 pixels out: the background
    EXPECT_TRUE(Near(PixelAt(shot, 69, 320), {0x2A, 0x5F, 0xA8}, 40));    // round the start cap
    SDL_UnlockSurface(shot);
    SDL_FreeSurface(shot);
}

// A 9-sliced image whose joints fall between pixels: the slices meet with no row or column of the
// background between them (the software renderer copies each slice as a rectangle of its own).
TEST_P(RenderVisual, ASlicedImageShowsNoSeamAtItsJoints) {
    auto* cam = Node::Create("Camera")->AddComponent<Camera>();
    cam->backgroundColor = Color::Rgb255(0x20, 0x20, 0x20);
    Node* canvasNode = Node::Create("Canvas");
    canvasNode->AddComponent<RectTransform>();
    canvasNode->AddComponent<Canvas>();
    // Canvas units are half a window pixel: an odd size and a fractional place put every joint
    // of the 10 × 8 pixel borders off the pixel grid.
    auto* rt = Node::Create("Panel", canvasNode)->AddComponent<RectTransform>();
    rt->sizeDelta = {301, 203};
    rt->anchoredPosition = {0.6f, -0.3f};
    auto* image = rt->node()->AddComponent<Image>();
    image->sprite = Resources::LoadSprite("Test#panel");
    ASSERT_NE(image->sprite, nullptr);
    image->type = ImageType::Sliced;
    image->color = Color::Rgb255(0x4C, 0xD9, 0x64);

    App::RunFrames(3);
    std::string path = std::string(MIRELO_BINARY_DIR) + (GetParam() ? "/sliced_software.png" : "/sliced_gl.png");
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_LockSurface(shot);
    // The panel spans about x 105..255, y 269..371; its rounded corners are 5 × 4 pixels. Every pixel
    // inside it, past its rim and its corners, is the panel's colour.
    int seams = 0;
    for (int y = 270; y <= 370; ++y)
        for (int x = 106; x <= 254; ++x) {
            bool corner = (x < 112 || x > 248) && (y < 276 || y > 364);
            if (!corner && !Near(PixelAt(shot, x, y), {0x4C, 0xD9, 0x64}, 16)) ++seams;
        }
    EXPECT_EQ(seams, 0);
    SDL_UnlockSurface(shot);
    SDL_FreeSurface(shot);
}

// Water along a line, straight down and slanting: one colour across its middle on both renderers
// (no lighter seam where the triangles of a segment meet).
TEST_P(RenderVisual, WaterShowsNoSeamDownItsMiddle) {
    auto* cam = Node::Create("Camera")->AddComponent<Camera>();
    cam->backgroundColor = Color::Rgb255(0xEA, 0xF6, 0xFB);
    auto* water = Node::Create("Water")->AddComponent<LineRenderer>();
    // 50 pixels per unit around (180, 320): down x = 120.5 px, then slanting to the lower right.
    water->SetPositions({{-1.19f, 4, 0}, {-1.19f, 0, 0}, {1.5f, -4, 0}});
    water->startWidth = water->endWidth = 0.23f;
    water->numCapVertices = 6;
    const Color blue = Color::Rgb255(0, 149, 241);
    water->colorGradient.SetKeys({{blue, 0}, {blue, 1}}, {{1, 0}, {1, 1}});
    App::RunFrames(3);
    std::string path = std::string(MIRELO_BINARY_DIR) + (GetParam() ? "/water_software.png" : "/water_gl.png");
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_LockSurface(shot);
    // Within 2 pixels of the centre line (the water is 5.75 pixels wide each side).
    int off = 0;
    for (float t = 0.05f; t < 0.95f; t += 0.005f) {
        Vec2 a = t < 0.5f ? Vec2{-1.19f, 4} : Vec2{-1.19f, 0}, b = t < 0.5f ? Vec2{-1.19f, 0} : Vec2{1.5f, -4};
        Vec2 w = Vec2::Lerp(a, b, t < 0.5f ? t * 2 : t * 2 - 1);
        Vec2 d = (b - a).Normalized(), n{-d.y, d.x};
        for (float s = -2; s <= 2; s += 0.5f) {
            Vec2 p{180 + (w.x + n.x * s / 50) * 50, 320 - (w.y + n.y * s / 50) * 50};
            if (!Near(PixelAt(shot, static_cast<int>(p.x), static_cast<int>(p.y)), {0, 149, 241}, 14)) ++off;
        }
    }
    EXPECT_EQ(off, 0);
    SDL_UnlockSurface(shot);
    SDL_FreeSurface(shot);
}

// The drawn line's blue edge at one window pixel a pixel: anti-aliased, so the edge of a slanting
// line moves down smoothly from column to column instead of in whole-pixel steps. Each column's
// edge position is read from the coverage of the pixels it crosses; a straight edge leaves them
// on a straight line.
TEST_P(RenderVisual, ADrawnLinesEdgeIsSmoothAlongASlant) {
    auto* cam = Node::Create("Camera")->AddComponent<Camera>();
    const Color bg = Color::Rgb255(0xEA, 0xF6, 0xFB);
    cam->backgroundColor = bg;
    // As the game draws one: two-point segments with round caps and an outline, rising 1 in 5.
    for (int i = 0; i < 6; ++i) {
        auto* s = Node::Create("Segment")->AddComponent<LineRenderer>();
        const float x = static_cast<float>(i);
        s->SetPositions({{-3 + x, -0.6f + 0.2f * x, 0}, {-2 + x, -0.4f + 0.2f * x, 0}});
        s->startWidth = s->endWidth = 0.3f;
        s->numCapVertices = 6;
        s->outlineWidth = 0.06f;
        s->outlineColor = Color::Rgb255(0x2A, 0x5F, 0xA8);
        s->sortingOrder = -120;
    }
    App::RunFrames(3);
    std::string path = std::string(MIRELO_BINARY_DIR) + (GetParam() ? "/line_slant_software.png" : "/line_slant_gl.png");
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_LockSurface(shot);
    // Columns x = 60 … 300; the line's centre is at y = 320 - (x - 180) / 5 in pixels. Above it,
    // from 20 pixels up, the red channel falls from the background's to the edge's darkest:
    // summed coverage gives where the edge begins.
    std::vector<double> edge;
    for (int x = 60; x <= 300; ++x) {
        int centre = static_cast<int>(320 - (x - 180) / 5.0);
        int darkest = centre;
        for (int y = centre - 20; y <= centre; ++y)
            if (PixelAt(shot, x, y).r < PixelAt(shot, x, darkest).r) darkest = y;
        const double floor = PixelAt(shot, x, darkest).r, top = bg.r * 255;
        double covered = 0;
        for (int y = centre - 20; y < darkest; ++y) covered += (top - PixelAt(shot, x, y).r) / (top - floor);
        edge.push_back(darkest - covered);
    }
    // A least-squares line through the edge positions, and how far they stray from it.
    double n = static_cast<double>(edge.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < edge.size(); ++i) sx += i, sy += edge[i], sxx += double(i) * i, sxy += i * edge[i];
    double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), at0 = (sy - slope * sx) / n;
    double worst = 0;
    for (size_t i = 0; i < edge.size(); ++i) worst = std::max(worst, std::fabs(edge[i] - (at0 + slope * i)));
    EXPECT_NEAR(slope, -0.2, 0.02);
    EXPECT_LT(worst, 0.3) << "the edge steps instead of sloping";
    SDL_UnlockSurface(shot);
    SDL_FreeSurface(shot);
}

// Single segments at many angles, white on black, as a drawn line's pieces are: in a real window
// on either renderer, each round cap meets its segment along the segment's whole width, with no
// specks of the background where their edges meet.
TEST_P(RenderVisual, RoundCapsMeetTheirSegmentsWithoutPinholes) {
    auto* cam = Node::Create("Camera")->AddComponent<Camera>();
    cam->backgroundColor = Color::Black();
    // 50 pixels per unit, origin at (180, 320); 5 × 8 segments, 1.2 units long, each turned a little more.
    std::vector<std::pair<Vec2, Vec2>> ends;   // in pixels
    for (int i = 0; i < 40; ++i) {
        const float angle = static_cast<float>(i) * 0.4137f;
        const Vec2 centre{-2.8f + 1.4f * static_cast<float>(i % 5), -5.4f + 1.55f * static_cast<float>(i / 5)};
        const Vec2 half = Vec2{std::cos(angle), std::sin(angle)} * 0.6f;
        auto* segment = Node::Create("Segment")->AddComponent<LineRenderer>();
        segment->SetPositions({Vec3{centre - half}, Vec3{centre + half}});
        segment->startWidth = segment->endWidth = 0.3f;   // 7.5 pixels each side
        segment->numCapVertices = 6;
        auto px = [](Vec2 p) { return Vec2{180 + 50 * p.x, 320 - 50 * p.y}; };
        ends.push_back({px(centre - half), px(centre + half)});
    }
    App::RunFrames(3);
    std::string path = std::string(MIRELO_BINARY_DIR) + (GetParam() ? "/line_caps_software.png" : "/line_caps_gl.png");
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_LockSurface(shot);
    int inside = 0, holes = 0;
    std::string firstHole;
    for (int y = 0; y < shot->h; ++y)
        for (int x = 0; x < shot->w; ++x) {
            const Vec2 p{x + 0.5f, y + 0.5f};
            bool core = false;
            for (auto& [a, b] : ends) {
                const Vec2 ab = b - a;
                const float t = std::clamp(Vec2::Dot(p - a, ab) / Vec2::Dot(ab, ab), 0.f, 1.f);
                core = core || Vec2::Distance(p, a + ab * t) < 7.5f - 1.5f;
            }
            if (!core) continue;
            ++inside;
            if (PixelAt(shot, x, y).r < 200 && holes++ == 0) firstHole = std::to_string(x) + "," + std::to_string(y);
        }
    SDL_UnlockSurface(shot);
    SDL_FreeSurface(shot);
    EXPECT_GT(inside, 40 * 700);
    EXPECT_EQ(holes, 0) << "first at " << firstHole;
}

INSTANTIATE_TEST_SUITE_P(Renderers, RenderVisual, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Software") : std::string("OpenGL"); });

namespace {
class GalleryVisual : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("MIRELO_VISUAL")) GTEST_SKIP() << "visual: run with ctest -L visual";
        RegisterRenderTypes();
        Resources::SetRoot(MIRELO_RESOURCE_DIR);
        Resources::InstallSceneLoader();
        RenderOptions o;
        o.width = 540;
        o.height = 960;
        o.vsync = false;
        o.title = "Mirelo gallery";
        ASSERT_TRUE(RenderSystem::Get().Init(o));
        App::AddSystem(&RenderSystem::Get());
    }
    void TearDown() override {
        App::Shutdown();
        App::RemoveSystem(&RenderSystem::Get());
        RenderSystem::Get().Shutdown();
        FontLibrary::CloseAll();
        Resources::ClearCache();
    }
};
}  // namespace

// The development gallery loads and draws every widget where its file puts it.
TEST_F(GalleryVisual, RenderVisualGalleryDrawsEveryPart) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Gallery"));
    App::RunFrames(3);
    std::string path = std::string(MIRELO_BINARY_DIR) + "/render_visual_gallery.png";
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_LockSurface(shot);
    // 540×960: 0.75 window pixels per design pixel.
    auto at = [&](float designX, float designY) {
        return PixelAt(shot, static_cast<int>(designX * 0.75f), static_cast<int>(designY * 0.75f));
    };
    EXPECT_TRUE(Near(at(40, 640), {0xEA, 0xF6, 0xFB}));   // plain background beside the panel's top
    Rgb play = at(360 - 200 - 80, 640 + 280);               // the green button, left of its label
    EXPECT_GT(play.g, play.r + 40);
    EXPECT_GT(play.g, play.b + 40);
    Rgb water = at(360 - 150, 640 - 260);                   // the water line at (-1.5, 2.6)
    EXPECT_TRUE(Near(water, {0, 149, 241}, 30));
    SDL_UnlockSurface(shot);
    SDL_FreeSurface(shot);
}

// A wider window keeps the 9:16 design between bars, and the next start opens at the last size.
TEST(RenderVisualWindow, LetterboxBarsAndARememberedSize) {
    if (!std::getenv("MIRELO_VISUAL")) GTEST_SKIP() << "visual: run with ctest -L visual";
    std::string prefs = std::string(MIRELO_BINARY_DIR) + "/render_visual_prefs.db";
    std::remove(prefs.c_str());
    ASSERT_TRUE(Prefs::Open(prefs));
    RegisterRenderTypes();
    SceneManager::CreateEmptyScene("Visual");
    RenderOptions o;
    o.vsync = false;
    ASSERT_TRUE(RenderSystem::Get().Init(o));
    App::AddSystem(&RenderSystem::Get());
    auto* cam = Node::Create("Camera")->AddComponent<Camera>();
    cam->backgroundColor = Color::Rgb255(0xEA, 0xF6, 0xFB);
    SDL_SetWindowSize(RenderSystem::Get().GetWindow()->Handle(), 800, 640);
    SDL_Delay(100);
    SDL_PumpEvents();
    App::RunFrames(2);
    EXPECT_EQ(Screen::width(), 800);
    std::string path = std::string(MIRELO_BINARY_DIR) + "/render_visual_letterbox.png";
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_LockSurface(shot);
    EXPECT_TRUE(Near(PixelAt(shot, 5, 320), {0, 0, 0}));              // bar
    EXPECT_TRUE(Near(PixelAt(shot, 795, 320), {0, 0, 0}));            // bar
    EXPECT_TRUE(Near(PixelAt(shot, 400, 320), {0xEA, 0xF6, 0xFB}));   // the 360×640 design area
    EXPECT_TRUE(Near(PixelAt(shot, 222, 320), {0xEA, 0xF6, 0xFB}));
    SDL_UnlockSurface(shot);
    SDL_FreeSurface(shot);
    App::Shutdown();
    App::RemoveSystem(&RenderSystem::Get());
    RenderSystem::Get().Shutdown();   // remembers the size

    EXPECT_EQ(Prefs::GetInt("window_w"), 800);
    EXPECT_EQ(Prefs::GetInt("window_h"), 640);
    ASSERT_TRUE(RenderSystem::Get().Init(o));
    int w = 0, h = 0;
    RenderSystem::Get().GetWindow()->Size(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 640);
    RenderSystem::Get().Shutdown();
    FontLibrary::CloseAll();
    Prefs::Close();
}
