/*
 * Checks the node tree: safe references, transforms through parents, reparenting, lookup, sibling
 * order, active state and layers. Each test builds a small tree in the fixture's empty scene and
 * reads the result back directly; no frames are run, so a change has to show at once. The
 * transform tests use numbers that can be worked out by hand.
 */
#include "CoreFixture.h"

#include "engine/core/Scene.h"

#include <cmath>

namespace {
// An empty component, there so that a reference to something other than a node can be tested.
class Marker : public Component {};
class Nodes : public CoreTest {};

// A tolerance is needed because a 90 degree rotation goes through sine and cosine, which don't
// give an exact 0 in floating point.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
}  // namespace

TEST_F(Nodes, SafeReferencesReadEmptyOnceTheTargetIsDestroyedAndNeverAliasANewObject) {
    Node* a = Node::Create("a");
    Ref<Node> ref = a;
    Ref<Marker> comp = a->AddComponent<Marker>();
    // Takes the component along with its node, so both references must read empty.
    DestroyImmediate(a);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    // The freed slot is reused by the next object; the old reference must not see it.
    Node* b = Node::Create("b");
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(Ref<Node>(b));
}

TEST_F(Nodes, WorldTransformComposesTranslationRotationAndScaleOfTheParents) {
    Node* p = Node::Create("p");
    p->SetLocalPosition({1, 2, 0});
    p->SetLocalRotation(90);
    p->SetLocalScale({2, 2, 1});
    Node* c = Node::Create("c", p);
    c->SetLocalPosition({1, 0, -1});
    // Scale, then rotate, then translate: (1, 0, -1) scales to (2, 0, -1), turns by 90 degrees to
    // (0, 2, -1) and moves by (1, 2, 0) to (1, 4, -1).
    ExpectNear(c->GetPosition(), {1, 4, -1});
    EXPECT_NEAR(c->GetRotation(), 90, 1e-4);
    // Setting the world position finds the local one through the parent's inverse.
    c->SetPosition({3, 2, 0});
    // The same steps backwards: (3, 2, 0) less (1, 2, 0) is (2, 0, 0), turned back it is (0, -2,
    // 0), and halved (0, -1, 0).
    ExpectNear(c->GetLocalPosition(), {0, -1, 0});
    // Moving the parent moves the child (cached world matrices are invalidated).
    p->SetLocalPosition({0, 0, 0});
    // The local (0, -1, 0) doubles to (0, -2, 0) and turns to (2, 0, 0), with no translation left
    // to add.
    ExpectNear(c->GetPosition(), {2, 0, 0});
}

TEST_F(Nodes, ReparentingKeepsTheWorldPositionWhenAsked) {
    Node* a = Node::Create("a");
    a->SetLocalPosition({5, 0, 0});
    Node* b = Node::Create("b");
    b->SetLocalPosition({1, 1, 0});
    b->SetParent(a, true);
    ExpectNear(b->GetPosition(), {1, 1, 0});
    // To stay at world x = 1 under a parent at 5, the local x becomes 1 - 5 = -4.
    ExpectNear(b->GetLocalPosition(), {-4, 1, 0});
    Node* c = Node::Create("c");
    c->SetLocalPosition({1, 1, 0});
    c->SetParent(a, false);
    // With false the local position is kept instead, so the node jumps to 5 + 1 = 6.
    ExpectNear(c->GetPosition(), {6, 1, 0});
}

TEST_F(Nodes, FindByPathNameAndTag) {
    Node* root = Node::Create("Canvas");
    Node* panel = Node::Create("Panel", root);
    Node* reward = Node::Create("Reward", panel);
    reward->tag = "Finish";
    Node* hidden = Node::Create("Hidden", panel);
    hidden->tag = "Finish";
    hidden->SetActive(false);
    // Find takes a path below the node, without the node's own name; FindDeep takes a bare name at
    // a deeper level, and FindByName accepts a name or a full path from the root.
    EXPECT_EQ(root->Find("Panel/Reward"), reward);
    EXPECT_EQ(root->Find("Panel/Nope"), nullptr);
    EXPECT_EQ(root->FindDeep("Reward"), reward);
    EXPECT_EQ(Node::FindByName("Reward"), reward);
    EXPECT_EQ(Node::FindByName("Canvas/Panel/Reward"), reward);
    EXPECT_EQ(Node::FindByName("Hidden"), nullptr);   // inactive nodes are not found by name
    // Hidden has the same tag but is inactive, so the search by tag skips it too.
    EXPECT_EQ(Node::FindNodesWithTag("Finish"), (std::vector<Node*>{reward}));
    EXPECT_EQ(reward->Path(), "Canvas/Panel/Reward");
}

TEST_F(Nodes, SiblingOrderCanBeChanged) {
    Node* p = Node::Create("p");
    Node* a = Node::Create("a", p);
    Node* b = Node::Create("b", p);
    Node* c = Node::Create("c", p);
    a->SetAsLastSibling();
    EXPECT_EQ(p->Children(), (std::vector<Node*>{b, c, a}));
    // The index counts with a already taken out: from b, c, a it leaves b, c and goes in at 1,
    // which pushes c to 2.
    a->SetSiblingIndex(1);
    EXPECT_EQ(p->Children(), (std::vector<Node*>{b, a, c}));
    EXPECT_EQ(c->GetSiblingIndex(), 2);
}

TEST_F(Nodes, ActiveInHierarchyFollowsEveryAncestor) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b", a);
    Node* c = Node::Create("c", b);
    b->SetActive(false);
    // Switching b off does not touch c's own flag, so c comes back by itself once b is on again.
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_FALSE(c->ActiveInHierarchy());
    b->SetActive(true);
    EXPECT_TRUE(c->ActiveInHierarchy());
    auto detached = Node::CreateDetached("d");
    EXPECT_FALSE(detached->ActiveInHierarchy());   // outside every scene
}

TEST_F(Nodes, LayersHaveNamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Forbidden"), Layers::Forbidden);
    EXPECT_EQ(Layers::NameToLayer("UI"), Layers::UI);
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    // Each name sets the bit of its layer number, Default 0 and Forbidden 8, so the mask is 1 +
    // 256 = 257.
    EXPECT_EQ(Layers::GetMask({"Default", "Forbidden"}), (1u << 0) | (1u << 8));
}
