/*
 * Checks which colliders a point or a small circle finds, and that the answer follows the scene as
 * nodes and colliders change. Most checks go through the fixture's NodesAt and Has, which turn
 * colliders into nodes. Field changes and activation must show in the very next query, while
 * Destroy takes effect only once a frame has run. The last test covers outlines that are concave,
 * have many corners or enclose no area.
 */
#include "PhysicsFixture.h"

TEST_F(PhysicsTest, OverlapPointFindsPortsInHierarchyOrderAndHonoursTheMask) {
    const int player = Layers::NameToLayer("Player");
    ASSERT_GE(player, 0);
    Node* pipe = Node::Create("Pipe");
    // A covers x from -0.3 to 0.3 and B from 0.1 to 0.7, so x = 0.2 lies in both and x = -0.2 in A
    // alone.
    Node* a = Circle("A", {0, 0}, 0.3f, player, pipe);
    Node* b = Circle("B", {0.4f, 0}, 0.3f, Layers::Default, pipe);
    Box("Wall", {3, 0}, {1, 1});
    b->SetSiblingIndex(0);   // hierarchy order, not creation order

    EXPECT_EQ(NodesAt({0.2f, 0}), (std::vector<Node*>{b, a}));
    EXPECT_EQ(NodesAt({-0.2f, 0}), (std::vector<Node*>{a}));
    EXPECT_EQ(NodesAt({0.2f, 0}, Layers::GetMask({"Player"})), (std::vector<Node*>{a}));
    EXPECT_EQ(NodesAt({0.2f, 0}, Layers::GetMask({"Default"})), (std::vector<Node*>{b}));
    EXPECT_TRUE(NodesAt({0.2f, 0}, Layers::GetMask({"UI"})).empty());
    EXPECT_TRUE(NodesAt({0, 0.31f}).empty());
    EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0.4f})->GetNode()->name, "Wall");
}

TEST_F(PhysicsTest, OverlapPointNeverFindsEdgesButCircleOverlapDoes) {
    Node* n = Node::Create("Rim");
    n->AddComponent<EdgeCollider2D>()->points = {{-1, 0}, {1, 0}};
    // An edge has no inside, so even a point exactly on the line finds nothing. A circle has an
    // area that can reach it: radius 0.1 does so from 0.05 away, but not from 0.15.
    EXPECT_TRUE(NodesAt({0, 0}).empty());
    auto near = Physics2D::OverlapCircleAll({0, 0.05f}, 0.1f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->GetNode(), n);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0.15f}, 0.1f).empty());
}

TEST_F(PhysicsTest, OverlapCircleMeasuresFromTheSurfaceOfCircles) {
    Node* port = Circle("Port", {0, 0}, 0.3f);
    // The query centre is 0.45 from the port's centre and so 0.15 from its surface at 0.3. A
    // radius of 0.16 reaches it and 0.14 does not.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.45f, 0}, 0.16f).size(), 1u);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0.45f, 0}, 0.14f).empty());
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.45f, 0}, 0.16f, Layers::GetMask({"Forbidden"})).size(), 0u);
    (void)port;
}

TEST_F(PhysicsTest, InactiveDisabledOrDestroyedCollidersAreNotFound) {
    Node* parent = Node::Create("Level");
    Node* port = Circle("Port", {0, 0}, 0.3f, Layers::Default, parent);
    auto* collider = port->GetComponent<CircleCollider2D>();

    port->SetActive(false);
    EXPECT_TRUE(NodesAt({0, 0}).empty());
    port->SetActive(true);
    EXPECT_EQ(NodesAt({0, 0}), (std::vector<Node*>{port}));

    // The port itself stays active here; an inactive ancestor is enough to take its collider out
    // of point queries and casts.
    parent->SetActive(false);
    EXPECT_TRUE(NodesAt({0, 0}).empty());
    EXPECT_FALSE(Physics2D::CircleCast({-1, 0}, 0.015f, {1, 0}, 2));
    parent->SetActive(true);

    collider->SetEnabled(false);
    EXPECT_TRUE(NodesAt({0, 0}).empty());
    // Disabling removes the shapes themselves, so the count drops to 0 and is not just filtered
    // out of query results.
    EXPECT_EQ(collider->ShapeCount(), 0);
    collider->SetEnabled(true);
    EXPECT_EQ(NodesAt({0, 0}), (std::vector<Node*>{port}));

    Destroy(collider);
    // Destroy is deferred, so a frame has to run before the collider is gone.
    App::RunFrames(1);
    EXPECT_TRUE(NodesAt({0, 0}).empty());

    port->AddComponent<CircleCollider2D>()->radius = 0.3f;
    EXPECT_EQ(NodesAt({0, 0}), (std::vector<Node*>{port}));
    // Destroying the parent takes the port and its new collider along.
    Destroy(parent);
    App::RunFrames(1);
    EXPECT_TRUE(NodesAt({0, 0}).empty());
}

TEST_F(PhysicsTest, ACollidersFieldsCanChangeAfterItIsAdded) {
    // The game adds a collider and then sets its radius; the world must see the new radius.
    Node* port = Node::Create("Port");
    auto* c = port->AddComponent<CircleCollider2D>();
    EXPECT_TRUE(Has({0.4f, 0}, port));   // the default radius, 0.5
    c->radius = 0.3f;
    EXPECT_FALSE(Has({0.35f, 0}, port));
    EXPECT_TRUE(Has({0.25f, 0}, port));
    // The offset moves the circle's centre to (1, 0), so it now covers x from 0.7 to 1.3 and no
    // longer the node's own position.
    c->offset = {1, 0};
    EXPECT_TRUE(Has({1.25f, 0}, port));
    EXPECT_FALSE(Has({0, 0}, port));
    c->isTrigger = true;   // triggers are still found by queries
    EXPECT_TRUE(Has({1.25f, 0}, port));
}

TEST_F(PhysicsTest, PolygonsAcceptConcaveAndLongOutlines) {
    Node* l = Node::Create("L");
    // An L shape: the notch at the top right is outside.
    l->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    EXPECT_TRUE(Has({0.5f, 1.5f}, l));
    EXPECT_TRUE(Has({1.5f, 0.5f}, l));
    EXPECT_FALSE(Has({1.5f, 1.5f}, l));

    Node* round = Node::Create("Round");
    round->SetPosition({10, 0});
    std::vector<Vec2> ring;
    // Twenty corners on a circle of radius 1. The flat sides come no closer to the centre than
    // cos(9°), about 0.988, so points 0.9 out are inside and 1.1 is outside.
    for (int i = 0; i < 20; ++i) {
        float a = i * 2 * 3.14159265f / 20;
        ring.push_back({std::cos(a), std::sin(a)});
    }
    round->AddComponent<PolygonCollider2D>()->points = ring;
    EXPECT_TRUE(Has({10.9f, 0}, round));
    EXPECT_TRUE(Has({10, -0.9f}, round));
    EXPECT_FALSE(Has({11.1f, 0}, round));

    // Degenerate outlines make no shape rather than a wrong one.
    Node* flat = Node::Create("Flat");
    auto* p = flat->AddComponent<PolygonCollider2D>();
    p->points = {{0, 5}, {1, 5}, {2, 5}};
    // No query runs before the count is read, so the pending field changes are brought into the
    // world explicitly.
    Physics2D::SyncTransforms();
    EXPECT_EQ(p->ShapeCount(), 0);
    auto* box = flat->AddComponent<BoxCollider2D>();
    // Zero width encloses no area, just like the three points in a line above.
    box->size = {0, 1};
    Physics2D::SyncTransforms();
    EXPECT_EQ(box->ShapeCount(), 0);
}
