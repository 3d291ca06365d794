/*
 * Checks that colliders follow changes to the transforms of their node and its ancestors. Each
 * Move case changes the parent or child after the box is known to be in place, then probes one
 * point that must hit and one that must miss. No frame is run, so the query has to pick up the
 * change. Two further tests cover circles under uneven scale and a full restart of the world.
 */
#include "PhysicsFixture.h"

namespace {
struct Move {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; they get the nodes
    // as arguments since these are created anew for each case.
    void (*apply)(Node* parent, Node* child);
    Vec2 inside, outside;   // points that must / must not hit the child's 1 x 0.2 box afterwards
};

class ColliderFollowsNode : public ::PhysicsTest, public ::testing::WithParamInterface<Move> {};
}  // namespace

// The box is 1 wide and 0.2 high, centred on the child, which sits at (1, 0) under the parent.
TEST_P(ColliderFollowsNode, AfterTheNodeOrItsParentChanges) {
    Move m = GetParam();
    Node* parent = Node::Create("Parent");
    Node* child = Box("Child", {1, 0}, {1, 0.2f}, Layers::Default, parent);
    // The box starts out spanning x from 0.5 to 1.5. Finding it here first means the later checks
    // test an update and not the first build.
    ASSERT_TRUE(Has({1.4f, 0}, child));
    m.apply(parent, child);
    EXPECT_TRUE(Has(m.inside, child)) << m.what;
    EXPECT_FALSE(Has(m.outside, child)) << m.what;
    // Casts see the same place as point queries.
    EXPECT_TRUE(Physics2D::CircleCast(m.inside + Vec2{0, 5}, 0.015f, {0, -1}, 5)) << m.what;
}

// The points follow from the transforms. Scaling the parent by 2 moves the centre to x = 2 and
// makes the box 2 wide, so it spans 1 to 3: 2.9 hits and 0.8 misses. Stretching the child by 3
// makes it 0.6 high, so y = 0.25 now hits.
INSTANTIATE_TEST_SUITE_P(
    Physics2D, ColliderFollowsNode,
    ::testing::Values(
        Move{"child moved", [](Node*, Node* c) { c->SetLocalPosition({3, 0}); }, {3.4f, 0}, {1, 0}},
        Move{"parent moved", [](Node* p, Node*) { p->SetPosition({0, 2}); }, {1.4f, 2}, {1.4f, 0}},
        Move{"parent rotated", [](Node* p, Node*) { p->SetRotation(90); }, {0, 1.4f}, {1.4f, 0}},
        Move{"child rotated", [](Node*, Node* c) { c->SetLocalRotation(90); }, {1, 0.4f}, {1.4f, 0}},
        Move{"parent scaled", [](Node* p, Node*) { p->SetLocalScale({2, 2, 1}); }, {2.9f, 0}, {0.8f, 0}},
        Move{"child stretched", [](Node*, Node* c) { c->SetLocalScale({1, 3, 1}); }, {1, 0.25f}, {1.6f, 0}},
        Move{"parent mirrored", [](Node* p, Node*) { p->SetLocalScale({-1, 1, 1}); }, {-1.4f, 0}, {1.4f, 0}},
        Move{"child reparented",
             [](Node*, Node* c) {
                 Node* other = Node::Create("Other");
                 other->SetPosition({0, -3});
                 // Passing false keeps the local position (1, 0), so the box lands at (1, -3)
                 // under the new parent; keeping the world position would leave it where it was.
                 c->SetParent(other, false);
             },
             {1.4f, -3}, {1.4f, 0}}));

TEST_F(PhysicsTest, CircleRadiusFollowsTheLargerScale) {
    Node* pipe = Node::Create("Pipe");
    // A circle cannot become an ellipse, so the larger factor counts in both directions: 0.3 * 2 =
    // 0.6, which takes in 0.55 on either axis but not 0.65.
    pipe->SetLocalScale({2, 0.5f, 1});
    Node* port = Circle("Port", {0, 0}, 0.3f, Layers::Default, pipe);
    EXPECT_TRUE(Has({0.55f, 0}, port));
    EXPECT_TRUE(Has({0, 0.55f}, port));
    EXPECT_FALSE(Has({0.65f, 0}, port));
}

TEST_F(PhysicsTest, ResetLeavesNoWorldBehind) {
    Circle("Port", {0, 0}, 0.3f);
    Physics2D::SetGravity({0, -1});
    // Same order as the fixture's TearDown, which will run again after the test and so also has to
    // work on this second world.
    App::Shutdown();
    Physics2D::Reset();
    SceneManager::CreateEmptyScene("Again");
    Physics2D::Install();
    EXPECT_TRUE(NodesAt({0, 0}).empty());
    // The changed gravity must not carry over; a new world starts from the default.
    EXPECT_EQ(Physics2D::GetGravity(), (Vec2{0, -9.81f}));
    Node* again = Circle("Port", {0, 0}, 0.3f);
    EXPECT_EQ(NodesAt({0, 0}), (std::vector<Node*>{again}));
}
