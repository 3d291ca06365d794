#include "RenderFixture.h"

#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderBackend.h"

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
    int caps, corners;
    float fringe;
    size_t vertices, triangles;
};
}  // namespace

// Per segment 6 vertices (the corners, then the two centre points) and 4 triangles (+4 and +4 with
// a soft edge); a cap or corner fan of k
// pieces has a centre and k+1 rim vertices with k triangles (+k+1 and +2k with a soft edge).
TEST_F(RenderTest, LineTessellationCountsFollowCapsCornersAndEdges) {
    const CountCase cases[] = {
        {"one segment, flat ends", {{0, 0}, {1, 0}}, 0, 0, 0, 6, 4},
        {"one segment, round caps of 3", {{0, 0}, {1, 0}}, 3, 0, 0, 6 + 2 * (1 + 5), 4 + 2 * 4},
        {"bend with a bevel", {{0, 0}, {1, 0}, {1, 1}}, 0, 0, 0, 12 + 3, 8 + 1},
        {"bend with a round corner of 4", {{0, 0}, {1, 0}, {1, 1}}, 0, 4, 0, 12 + 7, 8 + 5},
        {"straight continuation needs no corner", {{0, 0}, {1, 0}, {2, 0}}, 0, 4, 0, 12, 8},
        {"soft edge on a capped segment", {{0, 0}, {1, 0}}, 1, 0, 2, 10 + 2 * (1 + 3 + 3), 8 + 2 * (2 + 4)},
        {"repeated points are one point", {{0, 0}, {0, 0}, {1, 0}, {1, 0}}, 0, 0, 0, 6, 4},
        {"a line of one point draws nothing", {{2, 2}, {2, 2}}, 4, 4, 2, 0, 0},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* line = Node::Create("Line")->AddComponent<LineRenderer>();
        line->SetPositions(c.points);
        line->numCapVertices = c.caps;
        line->numCornerVertices = c.corners;
        Mesh m = Tessellate(*line, c.fringe);
        EXPECT_EQ(m.v.size(), c.vertices);
        EXPECT_EQ(m.i.size(), c.triangles * 3);
        for (int idx : m.i) EXPECT_LT(static_cast<size_t>(idx), m.v.size());
    }
}

TEST_F(RenderTest, LineWidthGoesFromStartToEndWidth) {
    auto* line = Node::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0}, {2, 0}});
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    line->numCapVertices = 0;
    Mesh m = Tessellate(*line, 0);
    ASSERT_EQ(m.v.size(), 6u);
    // Vertices: start left, start right, end right, end left (then the centre points).
    EXPECT_NEAR(std::fabs(m.v[0].y - m.v[1].y), 20, 1e-3);
    EXPECT_NEAR(std::fabs(m.v[3].y - m.v[2].y), 60, 1e-3);
    EXPECT_NEAR(m.v[0].x, 0, 1e-3);
    EXPECT_NEAR(m.v[2].x, 200, 1e-3);
}

TEST_F(RenderTest, LineSoftEdgeFadesToClearOutsideTheWidth) {
    auto* line = Node::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0}, {1, 0}});
    line->startWidth = line->endWidth = 0.1f;
    line->numCapVertices = 0;
    Mesh m = Tessellate(*line, 2);
    int clear = 0;
    for (const Vertex& v : m.v) {
        float off = std::fabs(v.y);
        if (v.a == 0) {
            ++clear;
            EXPECT_NEAR(off, 7, 1e-3);   // half width 5 + 2 pixels of edge
        } else {
            EXPECT_TRUE(std::fabs(off - 5) < 1e-3f || off < 1e-3f) << off;   // the rim or the centre line
        }
    }
    EXPECT_EQ(clear, 4);
}

// The outline is the line widened on each side: solid past the line's own soft edge for half its
// width, then fading over the other half and a soft edge, in its own colour but with the line's
// alpha (a fading line fades its edge).
TEST_F(RenderTest, LineOutlineIsWiderInItsOwnColourAndFadesWithTheLine) {
    auto* line = Node::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0}, {1, 0}});
    line->startWidth = line->endWidth = 0.1f;
    line->numCapVertices = 0;
    line->colorGradient.SetKeys({{Color::White(), 0}, {Color::White(), 1}}, {{0.5f, 0}, {0.5f, 1}});
    Mesh none;
    line->TessellateOutline(Affine2D{100, 0, 0, 100, 0, 0, 0}, 100, 2, none.v, none.i);
    EXPECT_TRUE(none.v.empty());

    line->outlineWidth = 0.1f;
    line->outlineColor = Color::Rgb255(0x2A, 0x5F, 0xA8);
    Mesh m;
    line->TessellateOutline(Affine2D{100, 0, 0, 100, 0, 0, 0}, 100, 2, m.v, m.i);
    ASSERT_FALSE(m.v.empty());
    for (const Vertex& v : m.v) {
        EXPECT_EQ(v.r, 0x2A);
        EXPECT_EQ(v.g, 0x5F);
        EXPECT_EQ(v.b, 0xA8);
        float off = std::fabs(v.y);
        if (v.a == 0) {
            EXPECT_NEAR(off, 5 + (2 + 5) + (2 + 5), 1e-3);   // half width, line's edge + solid half, fade
        } else {
            EXPECT_TRUE(std::fabs(off - 12) < 1e-3f || off < 1e-3f) << off;
            EXPECT_EQ(v.a, 128);
        }
    }
    EXPECT_TRUE(line->HasUnderlay());
    line->outlineColor.a = 0;
    EXPECT_FALSE(line->HasUnderlay());
}

TEST_F(RenderTest, LineColoursFollowTheGradientAlongTheLength) {
    auto* line = Node::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0}, {1, 0}, {4, 0}});
    line->numCapVertices = 0;
    line->colorGradient.SetKeys({{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}}, {{1, 0}, {0, 1}});
    Mesh m = Tessellate(*line, 0);
    // The middle point is a quarter of the way along.
    ASSERT_GE(m.v.size(), 8u);
    EXPECT_EQ(m.v[0].r, 255);
    EXPECT_EQ(m.v[2].r, 191);
    EXPECT_EQ(m.v[2].b, 64);
    EXPECT_EQ(m.v[2].a, 191);
    EXPECT_EQ(m.v[8].b, 255);
    EXPECT_EQ(m.v[8].a, 0);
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
