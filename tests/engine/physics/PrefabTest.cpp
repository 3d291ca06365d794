/*
 * Loads physics components from prefab files and checks that their fields end up in the world. The
 * good prefab is instantiated into the active scene and probed with the same queries as nodes
 * built in code. The broken ones are built detached and must give an error instead of a node.
 */
#include "PhysicsFixture.h"

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

#include <string>

namespace {
class PhysicsPrefabTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The root is shared by the whole process, so TearDown puts it back for later tests. It
        // also clears the cache, after the scene is gone, so prefabs from the test folder do not
        // outlive the change of root.
        Resources::SetRoot(std::string(MIRELO_RESOURCE_DIR) + "/../tests/data/physics");
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        Resources::ClearCache();
        Resources::SetRoot(MIRELO_RESOURCE_DIR);
    }
};
}  // namespace

TEST_F(PhysicsPrefabTest, CollidersAndBodiesComeFromPrefabFiles) {
    Node* level = Resources::Instantiate("Prefabs/Level");
    ASSERT_NE(level, nullptr);
    Node* port = level->Find("Tap/Port");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(NodesAt({-2, 2.5f}, Layers::GetMask({"Player"})), (std::vector<Node*>{port}));
    EXPECT_TRUE(NodesAt({-2, 2.85f}).empty());   // radius 0.3

    // The wall is rotated a quarter turn: 3 long upright, its centre shifted 0.5 up by the offset.
    auto forbidden = Layers::GetMask({"Forbidden"});
    // The upright wall covers y from -1 to 2, so 1.9 is inside and -1.1 just outside; without the
    // offset it would end at 1.5 and the first check would fail.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 1.9f}, forbidden), level->Find("Wall")->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({0, -1.1f}, forbidden), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3.2f, -2.9f})->GetNode()->name, "Ramp");
    EXPECT_EQ(Physics2D::OverlapPoint({3.8f, -2.2f}), nullptr);

    auto* rim = level->Find("Rim")->GetComponent<EdgeCollider2D>();
    EXPECT_TRUE(rim->isTrigger);
    RaycastHit2D hit = Physics2D::CircleCast({1.8f, -3}, 0.015f, {0, -1}, 2, forbidden);   // scale 2: x in [-2, 2]
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, rim);

    Node* slider = level->Find("Slider");
    auto* rb = slider->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->mass, 2);
    // The enabled flag comes from the file too: the slider's collider exists but is not found at
    // the slider's own position.
    EXPECT_FALSE(slider->GetComponent<BoxCollider2D>()->IsEnabled());
    EXPECT_TRUE(NodesAt({-3, -2}).empty());
    App::RunFrames(10);
    EXPECT_EQ(slider->GetPosition().xy(), (Vec2{-3, -2}));   // kinematic: no fall
}

TEST_F(PhysicsPrefabTest, AWrongFieldValueIsALoadErrorNamingTheFileAndField) {
    for (const char* file : {"Prefabs/BadBodyType", "Prefabs/BadRadius"}) {
        std::string error;
        auto prefab = Resources::LoadPrefab(file, &error);
        std::unique_ptr<Node> built;
        // A bad value may be refused while loading or while building. Both steps write to the same
        // string, and in either case built stays null.
        if (prefab) built = Resources::InstantiateDetached(prefab, &error);
        EXPECT_FALSE(built) << file;
        EXPECT_NE(error.find(file), std::string::npos) << error;
        // The message must also give the path to the faulty component, here the first in its list.
        EXPECT_NE(error.find("/components/0/"), std::string::npos) << error;
    }
}
