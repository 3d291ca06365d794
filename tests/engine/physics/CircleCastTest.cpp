/*
 * Casts circles and rays through a small world and checks what they hit first, how far along, and
 * with which contact point and normal. The grazing cases run through the fixture's SegmentBlocked,
 * so they check the same radius and overrun as the drawing code's test; the others call Physics2D
 * directly to reach the full hit record. Queries follow straight after the nodes are built or
 * changed, with no frame run between, so a cast has to see the current state of the scene by
 * itself. Expected distances are to the circle's centre, which stops one radius before the
 * surface.
 */
#include "PhysicsFixture.h"

namespace {
enum class Obstacle { Box, Circle, Polygon, Edge, RotatedBox };

// Every obstacle's top edge (or top point) is at y = 0.2 around x = 0.
Node* MakeObstacle(Obstacle kind) {
    Node* n = Node::Create("Obstacle");
    // SegmentBlocked masks for the Forbidden layer, so an obstacle left on another layer would let
    // each path through and the blocked cases would fail.
    n->layer = Layers::Forbidden;
    switch (kind) {
        // Sizes are full extents: a height of 0.4 centred on y = 0 puts the top at 0.2, the same
        // height the circle's radius gives at x = 0.
        case Obstacle::Box: n->AddComponent<BoxCollider2D>()->size = {2, 0.4f}; break;
        case Obstacle::Circle: n->AddComponent<CircleCollider2D>()->radius = 0.2f; break;
        case Obstacle::Polygon:
            n->AddComponent<PolygonCollider2D>()->points = {{-1, -0.2f}, {1, -0.2f}, {1, 0.2f}, {-1, 0.2f}};
            break;
        case Obstacle::Edge: n->AddComponent<EdgeCollider2D>()->points = {{-1, 0.2f}, {1, 0.2f}}; break;
        case Obstacle::RotatedBox:
            // The box is 0.4 wide and 2 high before the quarter turn, so it ends up 2 wide with
            // its top at 0.2. A collider that ignored rotation would reach up to y = 1 instead and
            // block the 0.02 gap too.
            n->SetRotation(90);
            n->AddComponent<BoxCollider2D>()->size = {0.4f, 2};
            break;
    }
    return n;
}

struct GrazeCase {
    Obstacle obstacle;
    float gap;   // how far above the obstacle's top the path runs
    bool blocked;
};

class CircleCastGraze : public ::PhysicsTest, public ::testing::WithParamInterface<GrazeCase> {};
}  // namespace

// A path that passes within the line's radius (0.015) of an obstacle is refused; one that keeps
// clear of it is let through, whatever the obstacle's shape.
TEST_P(CircleCastGraze, RefusesPathsWithinTheRadiusOfAnObstacle) {
    GrazeCase c = GetParam();
    MakeObstacle(c.obstacle);
    // With a gap of 0.01 the path runs at y = 0.21 and the circle reaches down to 0.195, into the
    // obstacle; with 0.02 it runs at 0.22 and reaches 0.205, just clear.
    float y = 0.2f + c.gap;
    EXPECT_EQ(SegmentBlocked({-3, y}, {3, y}), c.blocked);
    // The same path cut into the short segments a finger draws.
    bool any = false;
    // Pieces are 0.1 long and some start already touching the obstacle, which the single long cast
    // does not do. One blocked piece is enough for a gap of 0.01, while for 0.02 not a single
    // piece may report a hit.
    for (float x = -3; x < 3; x += 0.1f) any = any || SegmentBlocked({x, y}, {x + 0.1f, y});
    EXPECT_EQ(any, c.blocked);
}

// Each shape appears twice, once just inside the radius and once just outside, so a shape that is
// too thick fails one case and one that is too thin fails the other.
INSTANTIATE_TEST_SUITE_P(Physics2D, CircleCastGraze,
                         ::testing::Values(GrazeCase{Obstacle::Box, 0.01f, true}, GrazeCase{Obstacle::Box, 0.02f, false},
                                           GrazeCase{Obstacle::Circle, 0.01f, true},
                                           GrazeCase{Obstacle::Circle, 0.02f, false},
                                           GrazeCase{Obstacle::Polygon, 0.01f, true},
                                           GrazeCase{Obstacle::Polygon, 0.02f, false},
                                           GrazeCase{Obstacle::Edge, 0.01f, true}, GrazeCase{Obstacle::Edge, 0.02f, false},
                                           GrazeCase{Obstacle::RotatedBox, 0.01f, true},
                                           GrazeCase{Obstacle::RotatedBox, 0.02f, false}));

TEST_F(PhysicsTest, CircleCastReportsWhereTheCircleFirstTouches) {
    for (Obstacle kind : {Obstacle::Box, Obstacle::Circle}) {
        Node* n = MakeObstacle(kind);
        // The centre starts at y = 1 and stops at 0.2 + 0.015 = 0.215, a distance of 0.785. The
        // fraction is that distance over the cast length of 2, about 0.39. The centroid is the
        // circle's centre at that moment, while the point lies on the obstacle's surface.
        RaycastHit2D hit = Physics2D::CircleCast({0, 1}, 0.015f, {0, -1}, 2, Layers::GetMask({"Forbidden"}));
        ASSERT_TRUE(hit) << static_cast<int>(kind);
        EXPECT_EQ(hit.collider->GetNode(), n);
        EXPECT_NEAR(hit.distance, 0.8f - 0.015f, 0.003f);
        EXPECT_NEAR(hit.fraction, hit.distance / 2, 1e-4f);
        EXPECT_NEAR(hit.centroid.y, 0.215f, 0.003f);
        EXPECT_NEAR(hit.centroid.x, 0, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0.2f, 0.003f);
        EXPECT_NEAR(hit.normal.x, 0, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
        // Stopping short of it is no hit.
        EXPECT_FALSE(Physics2D::CircleCast({0, 1}, 0.015f, {0, -1}, 0.75f));
        // The next kind is built in the same place, so this one has to be gone at once; a leftover
        // box would be an equally near hit and could be reported in place of the circle.
        DestroyImmediate(n);
    }
}

TEST_F(PhysicsTest, CircleCastStartingInsideOrTouchingHitsAtDistanceZero) {
    MakeObstacle(Obstacle::Box);
    // The box spans x from -1 to 1 and y from -0.2 to 0.2. The first origin is its centre, the
    // second lies 0.01 above its top and so touches without being inside, and the third is inside
    // close to the right edge.
    for (Vec2 origin : {Vec2{0, 0}, Vec2{0.5f, 0.21f}, Vec2{0.99f, 0.1f}}) {
        RaycastHit2D hit = Physics2D::CircleCast(origin, 0.015f, {1, 0}, 1);
        ASSERT_TRUE(hit) << origin.x << "," << origin.y;
        EXPECT_EQ(hit.distance, 0);
        EXPECT_EQ(hit.fraction, 0);
        EXPECT_EQ(hit.centroid, origin);
    }
    // Leaving a shape it started in still counts: the line may not start inside an obstacle.
    EXPECT_TRUE(SegmentBlocked({0, 0}, {0, 1}));
}

TEST_F(PhysicsTest, CircleCastReportsTheNearestOfSeveralObstacles) {
    Node* far = Box("Far", {2, 0}, {0.2f, 2});   // made first, so creation order cannot explain the answer
    Node* near = Box("Near", {1, 0}, {0.2f, 2});
    // Near spans x from 0.9 to 1.1 and Far from 1.9 to 2.1. Going right the circle meets Near at
    // 0.9; the cast from x = 3 going left meets Far first, so the answer depends on the path and
    // not on the nodes.
    RaycastHit2D right = Physics2D::CircleCast({0, 0}, 0.015f, {1, 0}, 5);
    ASSERT_TRUE(right);
    EXPECT_EQ(right.collider->GetNode(), near);
    EXPECT_NEAR(right.distance, 0.9f - 0.015f, 0.003f);
    RaycastHit2D left = Physics2D::CircleCast({3, 0}, 0.015f, {-1, 0}, 5);
    ASSERT_TRUE(left);
    EXPECT_EQ(left.collider->GetNode(), far);
}

TEST_F(PhysicsTest, CircleCastSeesOnlyTheMaskedLayers) {
    Node* other = Box("Default wall", {1, 0}, {0.2f, 2}, Layers::Default);
    Node* forbidden = Box("Forbidden wall", {2, 0}, {0.2f, 2}, Layers::Forbidden);
    // The default wall stands in front and would be the first hit, so finding the one behind it
    // shows that masked layers are skipped and do not stop the cast.
    RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 0.015f, {1, 0}, 5, Layers::GetMask({"Forbidden"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->GetNode(), forbidden);
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.015f, {1, 0}, 5).collider->GetNode(), other);
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.015f, {1, 0}, 5, Layers::GetMask({"UI"})));
    // A node moved to another layer leaves the mask with it.
    forbidden->layer = Layers::Default;
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.015f, {1, 0}, 5, Layers::GetMask({"Forbidden"})));
}

TEST_F(PhysicsTest, RaycastHitsTheNearestSurfaceAndWhatItStartsIn) {
    Box("Far", {2, 0}, {0.2f, 2});
    Node* near = Box("Near", {1, 0}, {0.2f, 2});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->GetNode(), near);
    // A ray has no radius to subtract, so the distance is the full 0.9 to Near's left face.
    EXPECT_NEAR(hit.distance, 0.9f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 0.9f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 0.5f));
    // This ray starts in the middle of Near, and the shape it starts in counts as a hit at
    // distance 0, as with circle casts.
    RaycastHit2D inside = Physics2D::Raycast({1, 0}, {0, 1}, 5);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.collider->GetNode(), near);
    EXPECT_EQ(inside.distance, 0);
}
