// Geometry drawn by SDL2's software renderer into memory, the renderer behind headless screenshots
// and the --software window: every pixel of a quad (sprites, images, glyphs) must show the texel its
// position maps to, so neither a seam along the diagonal nor a mirrored quarter turn slips through,
// and a line with round caps must cover its whole width without pinholes. Lines themselves the
// backend draws into its pixels: they must look as the textured bands do.
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SdlRenderBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {
// A texel that says where it is: red and green the low bits of x and y, blue their high bits.
uint32_t Code(int x, int y) {
    uint32_t r = x & 255, g = y & 255, b = ((x >> 8) << 4) | (y >> 8);
    return r | g << 8 | b << 16 | 0xFF000000u;   // RGBA32 bytes in memory order
}

struct QuadCase {
    std::string name;
    int width, height;   // the quad in node units and the texture in texels (1:1)
    Affine2D linear;     // node → pixels without the translation to the frame's centre
};

void PrintTo(const QuadCase& c, std::ostream* os) { *os << c.name; }

class SoftwareQuad : public ::testing::TestWithParam<QuadCase> {};

TEST_P(SoftwareQuad, EveryPixelShowsTheTexelItsPositionMapsTo) {
    constexpr int kW = 720, kH = 1280;
    SdlRenderBackend backend;
    std::string error;
    ASSERT_TRUE(backend.InitOffscreen(kW, kH, error)) << error;

    const QuadCase& q = GetParam();
    std::vector<uint32_t> texels(static_cast<size_t>(q.width) * q.height);
    for (int y = 0; y < q.height; ++y)
        for (int x = 0; x < q.width; ++x) texels[static_cast<size_t>(y) * q.width + x] = Code(x, y);
    TextureId tex = backend.CreateTexture(q.width, q.height, texels.data(), q.width * 4, false);
    ASSERT_NE(tex, 0u);

    RenderFrame frame(backend);
    frame.toPixels = q.linear;
    frame.toPixels.tx = kW / 2.f;
    frame.toPixels.ty = kH / 2.f;
    Vec2 half{q.width / 2.f, q.height / 2.f};
    backend.CaptureNextFrame();
    backend.BeginFrame(Color::Black(), {0, 0, kW, kH}, Color::Black());
    frame.AddQuad(-half, half, {0, 0}, {1, 1}, Color::White());
    frame.Submit(tex, nullptr);
    backend.EndFrame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(backend.ReadPixels(rgba, w, h));

    // Each pixel centre well inside the quad must hold its texel or one beside it (rounding).
    Affine2D toNode = frame.toPixels.Inverse();
    int checked = 0, wrong = 0;
    std::string firstWrong;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            Vec2 n = toNode.Apply(Vec3{px + 0.5f, py + 0.5f}).xy();
            if (std::fabs(n.x) > half.x - 2 || std::fabs(n.y) > half.y - 2) continue;
            int tx = static_cast<int>(std::floor(n.x + half.x));
            int ty = static_cast<int>(std::floor(half.y - n.y));   // texture rows run down
            uint32_t got;
            std::memcpy(&got, &rgba[(static_cast<size_t>(py) * w + px) * 4], 4);
            bool ok = false;
            for (int dy = -1; dy <= 1 && !ok; ++dy)
                for (int dx = -1; dx <= 1 && !ok; ++dx) ok = got == Code(tx + dx, ty + dy);
            ++checked;
            if (!ok && wrong++ == 0)
                firstWrong = "pixel (" + std::to_string(px) + "," + std::to_string(py) + ") should show texel (" +
                             std::to_string(tx) + "," + std::to_string(ty) + ")";
        }
    }
    EXPECT_GT(checked, q.width * q.height / 2);
    EXPECT_EQ(wrong, 0) << firstWrong;
}

// Node space is y up; pixels are y down.
INSTANTIATE_TEST_SUITE_P(
    Quads, SoftwareQuad,
    ::testing::Values(QuadCase{"FullScreen", 720, 1280, {1, 0, 0, -1}},
                      QuadCase{"MirroredLeftRight", 720, 1280, {-1, 0, 0, -1}},
                      QuadCase{"MirroredUpDown", 720, 1280, {1, 0, 0, 1}},
                      QuadCase{"HalfTurn", 720, 1280, Affine2D::TRS({}, 180, {1, -1, 1})},
                      QuadCase{"QuarterTurn", 640, 640, {0, -1, -1, 0}},
                      QuadCase{"Small", 96, 40, {1, 0, 0, -1}}),
    [](const ::testing::TestParamInfo<QuadCase>& info) { return info.param.name; });
}  // namespace

namespace {
// Distance from p to the segment ab.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float t = std::clamp(Vec2::Dot(p - a, ab) / ab.SqrLength(), 0.f, 1.f);
    return Vec2::Distance(p, a + ab * t);
}
}  // namespace

// Single segments at many angles (a segment is how a drawn line is made), white on black with the
// soft edge on, drawn as the game draws them: the round caps meet the segment along its width,
// with no background specks between them.
TEST(SoftwareLine, RoundCapsMeetTheSegmentWithoutPinholes) {
    constexpr int kW = 720, kH = 1280;
    constexpr float kHalfWidth = 15;   // 0.3 units at 100 pixels per unit
    SdlRenderBackend backend;
    std::string error;
    ASSERT_TRUE(backend.InitOffscreen(kW, kH, error)) << error;
    RenderFrame frame(backend);
    Affine2D toPixels{100, 0, 0, -100, 0, kH, 0};
    frame.worldToPixels = toPixels;
    backend.CaptureNextFrame();
    backend.BeginFrame(Color::Black(), {0, 0, kW, kH}, Color::Black());

    // A grid of 5 × 8 segments, 1.2 units long, turned a little more each time.
    std::vector<LineRenderer> lines(40);
    std::vector<std::pair<Vec2, Vec2>> ends;   // in pixels
    for (size_t i = 0; i < lines.size(); ++i) {
        float angle = static_cast<float>(i) * 0.4137f;
        Vec2 centre{0.8f + 1.4f * static_cast<float>(i % 5), 0.8f + 1.55f * static_cast<float>(i / 5)};
        Vec2 half = Vec2{std::cos(angle), std::sin(angle)} * 0.6f;
        LineRenderer& line = lines[i];
        line.startWidth = line.endWidth = 0.3f;
        line.numCapVertices = 6;
        line.SetPositions({Vec3{centre - half}, Vec3{centre + half}});
        line.Render(frame);
        ends.push_back({toPixels.Apply(Vec3{centre - half}).xy(), toPixels.Apply(Vec3{centre + half}).xy()});
    }
    frame.FlushLines();
    backend.EndFrame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(backend.ReadPixels(rgba, w, h));

    int inside = 0, holes = 0;
    std::string firstHole;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            Vec2 p{px + 0.5f, py + 0.5f};
            bool core = false;
            for (auto& [a, b] : ends) core = core || SegmentDistance(p, a, b) < kHalfWidth - 1.5f;
            if (!core) continue;
            ++inside;
            if (rgba[(static_cast<size_t>(py) * w + px) * 4] < 128 && holes++ == 0)
                firstHole = "(" + std::to_string(px) + "," + std::to_string(py) + ")";
        }
    }
    EXPECT_GT(inside, 40 * 3000);
    EXPECT_EQ(holes, 0) << "first at " << firstHole;
}

namespace {
// Pixels of a frame of lines drawn into memory by the software renderer: `draw` adds them.
template <typename Draw>
std::vector<uint8_t> LineFrame(Draw draw) {
    constexpr int kW = 720, kH = 1280;
    SdlRenderBackend backend;
    std::string error;
    EXPECT_TRUE(backend.InitOffscreen(kW, kH, error)) << error;
    RenderFrame frame(backend);
    frame.worldToPixels = Affine2D{100, 0, 0, -100, 0, kH, 0};
    backend.CaptureNextFrame();
    backend.BeginFrame(Color::Black(), {0, 0, kW, kH}, Color::Rgb255(0xEA, 0xF6, 0xFB));
    draw(frame);
    frame.FlushLines();
    backend.EndFrame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(backend.ReadPixels(rgba, w, h));
    return rgba;
}
}  // namespace

// The software renderer draws lines itself, straight into its pixels: the picture must be the one
// the textured bands make (the disc texture's strips, as other renderers draw them), for lines at
// every angle, with bends, round caps and outlines, opaque and translucent.
TEST(SoftwareLine, ItsOwnLinesLookAsTheTexturedBandsDo) {
    std::vector<LineRenderer> lines(30);
    for (size_t i = 0; i < lines.size(); ++i) {
        float angle = static_cast<float>(i) * 0.2718f;
        Vec2 start{0.9f + 1.8f * static_cast<float>(i % 4), 1.1f + 1.6f * static_cast<float>(i / 4)};
        Vec2 d{std::cos(angle), std::sin(angle)}, bend{std::cos(angle + 0.6f), std::sin(angle + 0.6f)};
        LineRenderer& line = lines[i];
        line.startWidth = line.endWidth = 0.3f;
        line.numCapVertices = 6;
        if (i < 24) {
            line.outlineWidth = 0.06f;
            line.outlineColor = Color::Rgb255(0x2A, 0x5F, 0xA8);
        } else {   // a hint's look: translucent, no outline
            const Color green(0.2f, 0.8f, 0.4f);
            line.colorGradient.SetKeys({{green, 0}, {green, 1}}, {{0.6f, 0}, {0.6f, 1}});
        }
        line.SetPositions({Vec3{start - d * 0.6f}, Vec3{start}, Vec3{start + bend * 0.5f}});
    }
    // Each line over the ones before it, its outline under it, as textured bands.
    std::vector<uint8_t> bands = LineFrame([&](RenderFrame& frame) {
        std::vector<TextureId> textures(LineBatch::kCoreSteps + 1, 0);
        std::vector<LineBatch::Point> pts;
        float core = 0;
        for (const LineRenderer& line : lines)
            for (bool outline : {true, false}) {
                if (!line.Band(frame.worldToPixels, 100, outline, 2, 1, pts, core)) continue;
                const int key = LineBatch::CoreKey(core);
                if (!textures[key]) {
                    std::vector<uint8_t> disc = LineBatch::DiscPixels(key);
                    textures[key] = frame.backend.CreateTexture(LineBatch::kTextureSize, LineBatch::kTextureSize,
                                                                disc.data(), LineBatch::kTextureSize * 4, false);
                }
                LineBatch batch;
                batch.Add(pts.data(), pts.size(), textures[key], true);
                batch.Close();
                DrawCommand c;
                c.texture = textures[key];
                c.vertices = batch.Vertices().data();
                c.vertexCount = static_cast<int>(batch.Vertices().size());
                c.indices = batch.Indices().data();
                c.indexCount = static_cast<int>(batch.Indices().size());
                frame.backend.Draw(c);
            }
    });
    std::vector<uint8_t> own = LineFrame([&](RenderFrame& frame) {
        ASSERT_TRUE(frame.backend.DrawsLines());
        for (LineRenderer& line : lines) {
            line.RenderUnderlay(frame);
            line.Render(frame);
        }
    });
    ASSERT_EQ(bands.size(), own.size());
    // A pixel is off when no pixel of the bands' picture around it comes near it. SDL's rasteriser
    // puts the triangles' corners on half pixels, rounded down (the bands sit a quarter of a pixel
    // up and left on average), and joins the bands' strips with mitres where these lines' joins are
    // round, so a fading edge moves by up to a pixel; a gap, a seam, a lost side or a wrong colour
    // shows colours that are nowhere near.
    constexpr int kW = 720, kH = 1280;
    auto at = [](const std::vector<uint8_t>& px, int x, int y) { return &px[(static_cast<size_t>(y) * kW + x) * 4]; };
    int off = 0, lit = 0;
    double sum = 0;
    for (int y = 1; y + 1 < kH; ++y)
        for (int x = 1; x + 1 < kW; ++x) {
            const uint8_t* p = at(own, x, y);
            lit += at(bands, x, y)[0] < 0xE0;   // on a line (outline blue, green or a fade)
            int nearest = 255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const uint8_t* q = at(bands, x + dx, y + dy);
                    int worst = 0;
                    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(p[c] - q[c]));
                    nearest = std::min(nearest, worst);
                    if (dx == 0 && dy == 0) sum += worst;
                }
            off += nearest > 64;
        }
    EXPECT_GT(lit, 24 * 2500);
    EXPECT_EQ(off, 0);
    EXPECT_LT(sum / lit, 20.0);   // mean difference over the lines' pixels, 0..255 (16 when written)
}

// A translucent line blends as SDL blends a texel of its colour: its solid middle is the colour a
// textured quad of the same colour and alpha leaves over the same background.
TEST(SoftwareLine, ItsOwnLinesBlendAsSdlBlendsATexel) {
    const Color tint = Color::Rgb255(0x30, 0xC0, 0x70, 0x90);
    auto middle = [&](bool ownLine) {
        std::vector<uint8_t> px = LineFrame([&](RenderFrame& frame) {
            if (ownLine) {
                const LineBatch::Point pts[] = {{{100, 600}, 30, tint}, {{600, 600}, 30, tint}};
                frame.AddLine(pts, 2, 0.8f, false, nullptr);
                return;
            }
            // A white texel tinted, on a triangle (no rectangle copy) around the same pixel.
            const uint8_t white[4] = {255, 255, 255, 255};
            TextureId tex = frame.backend.CreateTexture(1, 1, white, 4, false);
            for (Vec2 corner : {Vec2{50, 500}, Vec2{650, 560}, Vec2{300, 700}}) {
                frame.indices.push_back(static_cast<int>(frame.vertices.size()));
                frame.vertices.push_back(RenderFrame::MakeVertex(corner, tint, {0.5f, 0.5f}));
            }
            frame.Submit(tex, nullptr);
        });
        const uint8_t* p = &px[(static_cast<size_t>(600) * 720 + 350) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(middle(true), middle(false));
}
