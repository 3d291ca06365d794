#include "RenderFixture.h"

#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
struct Mesh {
    std::vector<Vertex> v;
    std::vector<int> i;
};

Mesh Tessellate(const LineRenderer& line, float fringe) {
    Mesh m;
    // World units straight to pixels at 100 per unit, y kept up (the maths does not care).
    line.Tessellate(Affine2D{100, 0, 0, 100, 0, 0, 0}, 100, fringe, m.v, m.i);
    return m;
}

struct CountCase {
    const char* name;
    std::vector<Vec3> points;
    int caps;
    size_t vertices, triangles;
};
}  // namespace

// A segment is one quad (a pair of vertices at each point, shared with the next segment); a round
// cap is half a quad beyond the end; a gentle turn moves the shared pair onto the mitre; a sharp
// turn ends the piece flat, covers the corner with a whole disc and starts a new piece.
TEST_F(RenderTest, LineTessellationCountsFollowCapsAndTurns) {
    const CountCase cases[] = {
        {"one segment, flat ends", {{0, 0}, {1, 0}}, 0, 4, 2},
        {"one segment, round caps", {{0, 0}, {1, 0}}, 3, 4 + 2 * 5, 2 + 2 * 3},
        {"a gentle bend is mitred", {{0, 0}, {1, 0}, {2, 0.5f}}, 0, 6, 4},
        {"a right angle is still mitred", {{0, 0}, {1, 0}, {1, 1}}, 0, 6, 4},
        {"a sharp turn gets a disc", {{0, 0}, {1, 0}, {0.2f, 0.5f}}, 0, 4 + 4 + 4, 2 + 2 + 2},
        {"a turn whose mitre passes a short segment gets a disc", {{0, 0}, {1, 0}, {1.02f, 0.08f}}, 0, 12, 6},
        {"straight continuation", {{0, 0}, {1, 0}, {2, 0}}, 4, 6 + 2 * 5, 4 + 2 * 3},
        {"repeated points are one point", {{0, 0}, {0, 0}, {1, 0}, {1, 0}}, 0, 4, 2},
        {"a line of one point draws nothing", {{2, 2}, {2, 2}}, 4, 0, 0},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* line = Node::Create("Line")->AddComponent<LineRenderer>();
        line->SetPositions(c.points);
        line->startWidth = line->endWidth = 0.2f;
        line->numCapVertices = c.caps;
        Mesh m = Tessellate(*line, 2);
        EXPECT_EQ(m.v.size(), c.vertices);
        EXPECT_EQ(m.i.size(), c.triangles * 3);
        for (int idx : m.i) EXPECT_LT(static_cast<size_t>(idx), m.v.size());
    }
}

// The soft edge is the texture's: the quad reaches the width plus the fringe, its sides at the
// disc's rim (u = ½ ∓ its radius), and the texture is solid for the width's share of the radius,
// then fades to clear at the rim and stays clear beyond it.
TEST_F(RenderTest, LineWidthAndSoftEdgeComeFromTheQuadAndItsTexture) {
    auto* line = Node::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0}, {2, 0}});
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    std::vector<LineBatch::Point> pts;
    float core = 0;
    ASSERT_TRUE(line->Band(Affine2D{100, 0, 0, 100, 0, 0, 0}, 100, false, 2, 1, pts, core));
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_NEAR(pts[0].half, 10 + 2, 1e-3);
    EXPECT_NEAR(pts[1].half, 30 + 2, 1e-3);
    EXPECT_NEAR(core, 40.f / 44.f, 1e-4);
    Mesh m = Tessellate(*line, 2);
    ASSERT_EQ(m.v.size(), 4u);
    EXPECT_NEAR(m.v[0].y, 12, 1e-3);
    EXPECT_FLOAT_EQ(m.v[0].u, 0.5f - LineBatch::kDiscRadius);
    EXPECT_NEAR(m.v[1].y, -12, 1e-3);
    EXPECT_FLOAT_EQ(m.v[1].u, 0.5f + LineBatch::kDiscRadius);
    EXPECT_NEAR(m.v[2].y, 32, 1e-3);
    EXPECT_NEAR(m.v[3].y, -32, 1e-3);

    // The disc of a line solid for 3/4 of its radius: solid at the centre and to 3/4, clear at the rim.
    const int n = LineBatch::kTextureSize, mid = n / 2;
    const int rim = static_cast<int>(static_cast<float>(n) * LineBatch::kDiscRadius);   // texels from the centre
    std::vector<uint8_t> disc = LineBatch::DiscPixels(LineBatch::CoreKey(0.75f));
    auto alpha = [&](int x, int y) { return disc[(static_cast<size_t>(y) * n + x) * 4 + 3]; };
    EXPECT_EQ(alpha(mid, mid), 255);
    EXPECT_EQ(alpha(mid + rim * 3 / 4 - 1, mid), 255);
    EXPECT_EQ(alpha(mid + rim - 1, mid), alpha(mid, mid + rim - 1));   // round
    EXPECT_LT(alpha(mid + rim - 1, mid), 40);
    EXPECT_EQ(alpha(mid + rim + 1, mid), 0);
    EXPECT_EQ(alpha(0, 0), 0);
    for (int x = mid; x + 1 < n; ++x) EXPECT_GE(alpha(x, mid), alpha(x + 1, mid));
    EXPECT_EQ(disc[0], 255);   // white: the vertex colour tints it
}

// The outline is the line widened on each side: solid past the line's own soft edge for half its
// width, then fading over the other half and a soft edge, in its own colour but with the line's
// alpha (a fading line fades its edge).
TEST_F(RenderTest, LineOutlineIsWiderInItsOwnColourAndFadesWithTheLine) {
    auto* line = Node::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0}, {1, 0}});
    line->startWidth = line->endWidth = 0.1f;
    line->colorGradient.SetKeys({{Color::White(), 0}, {Color::White(), 1}}, {{0.5f, 0}, {0.5f, 1}});
    const Affine2D px{100, 0, 0, 100, 0, 0, 0};
    std::vector<LineBatch::Point> pts;
    float core = 0;
    EXPECT_FALSE(line->Band(px, 100, true, 2, 1, pts, core));

    line->outlineWidth = 0.1f;
    line->outlineColor = Color::Rgb255(0x2A, 0x5F, 0xA8);
    ASSERT_TRUE(line->Band(px, 100, true, 2, 1, pts, core));
    for (const LineBatch::Point& p : pts) {
        EXPECT_NEAR(p.half, 5 + (2 + 5) + (2 + 5), 1e-3);   // half width, line's edge + solid half, fade
        EXPECT_NEAR(p.color.r * 255, 0x2A, 0.5);
        EXPECT_NEAR(p.color.b * 255, 0xA8, 0.5);
        EXPECT_FLOAT_EQ(p.color.a, 0.5f);
    }
    EXPECT_NEAR(core, 12.f / 19.f, 1e-4);
    EXPECT_TRUE(line->HasUnderlay());
    line->outlineColor.a = 0;
    EXPECT_FALSE(line->HasUnderlay());
}

TEST_F(RenderTest, LineColoursFollowTheGradientAlongTheLength) {
    auto* line = Node::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0}, {1, 0}, {4, 0}});
    line->colorGradient.SetKeys({{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}}, {{1, 0}, {0, 1}});
    Mesh m = Tessellate(*line, 0);
    // A pair of vertices a point; the middle point is a quarter of the way along.
    ASSERT_EQ(m.v.size(), 6u);
    EXPECT_EQ(m.v[0].r, 255);
    EXPECT_EQ(m.v[2].r, 191);
    EXPECT_EQ(m.v[3].b, 64);
    EXPECT_EQ(m.v[2].a, 191);
    EXPECT_EQ(m.v[4].b, 255);
    EXPECT_EQ(m.v[5].a, 0);
}

namespace {
// The picture a batch draws, as a rasteriser sees it: every pixel centre inside a triangle takes the
// disc's texel under its interpolated uv (nearest) and is blended over what the batch drew there
// before. Alpha only (the line's colour is one colour).
struct Coverage {
    int size;
    std::vector<float> alpha;
    bool uvInRange = true;
    float At(int x, int y) const { return alpha[static_cast<size_t>(y) * size + x]; }
};

Coverage Draw(const LineBatch& batch, const std::vector<uint8_t>& disc, int size) {
    Coverage c{size, std::vector<float>(static_cast<size_t>(size) * size, 0.f)};
    const auto& v = batch.Vertices();
    const auto& idx = batch.Indices();
    const int n = LineBatch::kTextureSize;
    for (const Vertex& p : v) c.uvInRange = c.uvInRange && p.u >= 0 && p.u <= 1 && p.v >= 0 && p.v <= 1;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vertex &a = v[static_cast<size_t>(idx[t])], &b = v[static_cast<size_t>(idx[t + 1])],
                     &d = v[static_cast<size_t>(idx[t + 2])];
        const float area = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
        if (std::fabs(area) < 1e-6f) continue;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                const float w0 = ((b.x - px) * (d.y - py) - (b.y - py) * (d.x - px)) / area;
                const float w1 = ((d.x - px) * (a.y - py) - (d.y - py) * (a.x - px)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float u = w0 * a.u + w1 * b.u + w2 * d.u, tv = w0 * a.v + w1 * b.v + w2 * d.v;
                const int tx = std::clamp(static_cast<int>(u * n), 0, n - 1), ty = std::clamp(static_cast<int>(tv * n), 0, n - 1);
                const float texel = disc[(static_cast<size_t>(ty) * n + tx) * 4 + 3] / 255.f;
                float& out = c.alpha[static_cast<size_t>(y) * size + x];
                out += texel * (1 - out);
            }
    }
    return c;
}

struct LookCase {
    const char* name;
    std::vector<Vec2> points;
};
}  // namespace

// The textured strip draws the line a player expects: a band with round ends, solid to its core and
// fading to clear at its half width, each pixel once (no seam, no darker overlap where the caps
// meet the strip), and no texture coordinate outside the texture (SDL refuses such a draw).
TEST(LineLook, TheStripDrawsARoundSoftLine) {
    const LookCase cases[] = {
        {"a slanted line", {{22.37f, 30.61f}, {61.13f, 52.29f}}},
        {"an upright line", {{40.21f, 18.43f}, {40.21f, 61.77f}}},
        {"a gentle bend", {{18.29f, 40.17f}, {41.71f, 38.03f}, {64.41f, 42.13f}}},
    };
    constexpr int kSize = 84;
    constexpr float kHalf = 9.5f;   // a 15-pixel line and its 2-pixel soft edge
    const int key = LineBatch::CoreKey(7.5f / kHalf);
    const float core = static_cast<float>(key) / LineBatch::kCoreSteps;
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LineBatch::Point> pts;
        for (Vec2 p : c.points) pts.push_back({p, kHalf, Color::White()});
        LineBatch batch;
        batch.Add(pts.data(), pts.size(), 1, true);
        batch.Close();
        Coverage drawn = Draw(batch, LineBatch::DiscPixels(key), kSize);
        EXPECT_TRUE(drawn.uvInRange);
        float worst = 0;
        int worstX = 0, worstY = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const Vec2 q{x + 0.5f, y + 0.5f};
                float distance = 1e9f;
                for (size_t i = 0; i + 1 < pts.size(); ++i) {
                    const Vec2 a = pts[i].p, ab = pts[i + 1].p - a;
                    const float t = std::clamp(Vec2::Dot(q - a, ab) / Vec2::Dot(ab, ab), 0.f, 1.f);
                    distance = std::min(distance, Vec2::Distance(q, a + ab * t));
                }
                const float expected = Clamp01((1 - distance / kHalf) / (1 - core));
                const float error = std::fabs(drawn.At(x, y) - expected);
                if (error > worst) worst = error, worstX = x, worstY = y;
            }
        // Texels are finer than pixels: a nearest texel is off by well under a step of the fade.
        EXPECT_LT(worst, 0.08f) << "at pixel " << worstX << ", " << worstY;
    }
}

// A drawn line is a chain of two-point renderers: in a frame they continue one strip (no cap or
// corner between them) and go out as one draw; a renderer that does not start where the last one
// ended, or is wider, starts a strip of its own.
TEST_F(RenderTest, ConsecutiveSegmentsOfALineShareOneStripAndOneDraw) {
    auto segment = [&](Vec3 a, Vec3 b, float width) {
        auto* r = Node::Create("Segment")->AddComponent<LineRenderer>();
        r->SetPositions({a, b});
        r->startWidth = r->endWidth = width;
        r->numCapVertices = 6;
        return r;
    };
    auto* first = segment({0, 0}, {1, 0}, 0.3f);
    segment({1, 0}, {2, 0.2f}, 0.3f);
    segment({2, 0.2f}, {3, 0.2f}, 0.3f);
    App::RunFrames(1);
    ASSERT_EQ(Null().Draws().size(), 1u);
    const auto& d = Null().Draws()[0];
    EXPECT_EQ(d.source, first);
    EXPECT_NE(d.texture, 0u);
    EXPECT_EQ(d.indexCount, 3 * (3 * 2 + 2 * 3));   // three quads and two caps, three triangles each
    EXPECT_EQ(d.vertexCount, 4 * 2 + 2 * 5);

    segment({5, 0}, {6, 0}, 0.3f);     // apart: caps of its own, same draw
    segment({6, 0}, {7, 0}, 0.5f);     // wider: another texture, another draw
    App::RunFrames(1);
    ASSERT_EQ(Null().Draws().size(), 2u);
    EXPECT_EQ(Null().Draws()[0].indexCount, 3 * (4 * 2 + 4 * 3));
    EXPECT_NE(Null().Draws()[0].texture, Null().Draws()[1].texture);
}

namespace {
struct ChainCase {
    const char* name;
    float secondWidth;      // world units
    Vec3 secondStart;       // where the second segment begins (the first ends at (1, 0))
    Color secondColor;
    int secondCaps;
    size_t draws;           // line draws of the three segments
};
}  // namespace

// Where the backend draws lines itself (the software renderer), a chain of two-point renderers goes
// as one line of their points, round at its joins, capped as its first and last segments are; a
// segment that does not start where the last one ended, is wider or in another colour starts a
// line of its own. No triangles are made.
TEST_F(RenderTest, WhereTheBackendDrawsLinesAChainOfSegmentsIsOneLineOfItsPoints) {
    const ChainCase cases[] = {
        {"a chain", 0.3f, {1, 0}, Color::White(), 6, 1},
        {"the last segment uncapped", 0.3f, {1, 0}, Color::White(), 0, 1},
        {"apart", 0.3f, {1.5f, 0}, Color::White(), 6, 2},
        {"wider", 0.5f, {1, 0}, Color::White(), 6, 2},
        {"another colour", 0.3f, {1, 0}, Color(0.2f, 0.5f, 1), 6, 2},
    };
    Null().SetDrawsLines(true);
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Node*> nodes;
        auto segment = [&](Vec3 a, Vec3 b, float width, Color color, int caps) {
            auto* r = Node::Create("Segment")->AddComponent<LineRenderer>();
            r->SetPositions({a, b});
            r->startWidth = r->endWidth = width;
            r->numCapVertices = caps;
            r->colorGradient.SetKeys({{color, 0}, {color, 1}}, {{1, 0}, {1, 1}});
            nodes.push_back(r->node());
            return r;
        };
        auto* first = segment({0, 0}, {1, 0}, 0.3f, Color::White(), 6);
        segment(c.secondStart, {2, 0.2f}, c.secondWidth, c.secondColor, 6);
        segment({2, 0.2f}, {3, 0.2f}, c.secondWidth, c.secondColor, c.secondCaps);
        App::RunFrames(1);
        const auto& draws = Null().Draws();
        ASSERT_EQ(draws.size(), c.draws);
        size_t points = 0;
        for (const auto& d : draws) {
            EXPECT_TRUE(d.line);
            EXPECT_EQ(d.indexCount, 0);
            EXPECT_EQ(d.texture, 0u);
            points += static_cast<size_t>(d.vertexCount);
        }
        EXPECT_EQ(draws[0].source, first);
        EXPECT_EQ(points, 4 + (draws.size() - 1));   // the points shared by joined segments once
        EXPECT_TRUE(draws.front().shape.startCap);
        EXPECT_EQ(draws.back().shape.endCap, c.secondCaps > 0);
        // The points in pixels with their half widths (soft edge included) in u.
        const Vertex& start = Null().Vertices()[static_cast<size_t>(draws[0].firstVertex)];
        EXPECT_NEAR(start.x, 360, 1e-3);
        EXPECT_NEAR(start.y, 640, 1e-3);
        EXPECT_NEAR(start.u, 15 + 2, 1e-3);
        EXPECT_NEAR(draws[0].shape.core, 15.f / 17, 1.f / LineBatch::kCoreSteps);
        for (Node* n : nodes) DestroyImmediate(n);
    }
}

// An outline goes under its line as a line of its own in its colour, wider, with its own core.
TEST_F(RenderTest, WhereTheBackendDrawsLinesAnOutlineIsAWiderLineUnderIt) {
    Null().SetDrawsLines(true);
    auto* line = Node::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0}, {0, 0}, {2, 1}});
    line->startWidth = line->endWidth = 0.3f;
    line->outlineWidth = 0.06f;
    line->outlineColor = Color::Rgb255(0x2A, 0x5F, 0xA8);
    App::RunFrames(1);
    const auto& draws = Null().Draws();
    ASSERT_EQ(draws.size(), 2u);
    const Vertex& outline = Null().Vertices()[static_cast<size_t>(draws[0].firstVertex)];
    const Vertex& core = Null().Vertices()[static_cast<size_t>(draws[1].firstVertex)];
    EXPECT_EQ(outline.b, 0xA8);
    EXPECT_EQ(core.b, 255);
    EXPECT_NEAR(outline.u, 25, 1e-3);   // solid to 20 (15 + 2 + 3), then 5 of fade
    EXPECT_NEAR(core.u, 17, 1e-3);
    EXPECT_NEAR(draws[0].shape.core, 20.f / 25, 1.f / LineBatch::kCoreSteps);
    EXPECT_EQ(draws[0].vertexCount, 3);
    EXPECT_EQ(draws[1].vertexCount, 3);
}

namespace {
struct GradientCase {
    float t;
    Color expect;
};
}  // namespace

TEST(Gradient, EvaluateBlendsColourAndAlphaKeysSeparately) {
    Gradient g({{Color(1, 0, 0), 0.2f}, {Color(0, 1, 0), 0.6f}}, {{0, 0}, {1, 0.5f}});
    const GradientCase cases[] = {
        {0, Color(1, 0, 0, 0)},          // before the first key: the first key
        {0.2f, Color(1, 0, 0, 0.4f)},
        {0.4f, Color(0.5f, 0.5f, 0, 0.8f)},
        {0.6f, Color(0, 1, 0, 1)},
        {1, Color(0, 1, 0, 1)},          // after the last key: the last key
        {-3, Color(1, 0, 0, 0)},         // clamped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        Color got = g.Evaluate(c.t);
        EXPECT_NEAR(got.r, c.expect.r, 1e-5);
        EXPECT_NEAR(got.g, c.expect.g, 1e-5);
        EXPECT_NEAR(got.b, c.expect.b, 1e-5);
        EXPECT_NEAR(got.a, c.expect.a, 1e-5);
    }
    g.mode = GradientMode::Fixed;
    EXPECT_EQ(g.Evaluate(0.4f).g, 1);
    EXPECT_EQ(Gradient().Evaluate(0.5f), Color::White());
}

TEST_F(RenderTest, RecolouringAGradientKeepsItsTimesAndAlphaKeys) {
    // What the game does to recolour water and drawn lines.
    auto* line = Node::Create("Line")->AddComponent<LineRenderer>();
    line->colorGradient.SetKeys({{Color::White(), 0}, {Color::White(), 0.7f}}, {{1, 0}, {0.3f, 1}});
    Gradient g = line->colorGradient;
    for (auto& k : g.colorKeys) k.color = Color(0, 0.58431375f, 0.94509804f);
    line->colorGradient = g;
    EXPECT_FLOAT_EQ(line->colorGradient.colorKeys[1].time, 0.7f);
    EXPECT_FLOAT_EQ(line->colorGradient.Evaluate(1).a, 0.3f);
    EXPECT_FLOAT_EQ(line->colorGradient.Evaluate(0.5f).b, 0.94509804f);
}

TEST_F(RenderTest, LinePositionsGrowAndIgnoreOutOfRangeWrites) {
    auto* line = Node::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(2, {1, 2, 0});
    line->SetPosition(3, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(2), (Vec3{1, 2, 0}));
    EXPECT_EQ(line->GetPosition(0), (Vec3{}));
    EXPECT_EQ(line->GetPosition(7), (Vec3{}));
}
