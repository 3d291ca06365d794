#include "CoreFixture.h"

#include "engine/core/Scene.h"

namespace {
int g_destroyed = 0;
class Counter : public Component {
protected:
    void OnDestroy() override { ++g_destroyed; }
};

// A loader that knows scenes "One" and "Two", each with one root named after the scene.
class Scenes : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        g_destroyed = 0;
        SceneManager::SetLoader(
            [](const std::string& name, Scene& into, std::string&) {
                auto root = Node::CreateDetached(name + "Root");
                root->AddComponent<Counter>();
                into.AddRoot(std::move(root));
                return true;
            },
            [](const std::string& name, std::vector<std::unique_ptr<Node>>&, std::string& error) {
                if (name == "One" || name == "Two") return true;
                error = "no such scene";
                return false;
            });
    }
};
}  // namespace

TEST_F(Scenes, ALoadReplacesEveryNodeButTheSurvivingOnes) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
    Node* keep = Node::Create("Keep");
    keep->AddComponent<Counter>();
    Node::DontDestroyOnLoad(keep);
    Ref<Node> keepRef = keep;
    Ref<Node> oneRoot = Node::FindByName("OneRoot");
    ASSERT_TRUE(oneRoot);
    ASSERT_TRUE(SceneManager::LoadScene("Two"));
    EXPECT_TRUE(oneRoot);   // the load happens at the end of the frame
    App::RunFrames(1);
    EXPECT_FALSE(oneRoot);
    EXPECT_TRUE(keepRef);
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Two");
    EXPECT_NE(Node::FindByName("TwoRoot"), nullptr);
    EXPECT_EQ(Node::FindByName("Keep"), keep);
}

TEST_F(Scenes, AnUnknownSceneIsRefusedAndTheCurrentOneStays) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    App::RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "One");
}

TEST_F(Scenes, AnAsyncLoadReportsProgressAndActivatesWhenAllowed) {
    auto op = SceneManager::LoadSceneAsync("Two");
    op->allowSceneActivation = false;
    EXPECT_FALSE(op->isDone);
    App::RunFrames(3);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    op->allowSceneActivation = true;
    App::RunFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->succeeded);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Two");
}

TEST_F(Scenes, AHiddenSurvivingNodeIsLeftOutOfNameLookups) {
    Node* holder = Node::Create("GameMan");
    holder->hideInHierarchy = true;
    Node::DontDestroyOnLoad(holder);
    SceneManager::LoadSceneNow("One");
    EXPECT_EQ(Node::FindByName("GameMan"), nullptr);
    EXPECT_EQ(SceneManager::DontDestroyScene()->RootNodes(), (std::vector<Node*>{holder}));
}

// The check before a load builds the scene; the load takes those nodes instead of building it
// again, but only for the scene that was checked, and only once.
TEST_F(Scenes, ALoadTakesTheNodesItsOwnCheckBuiltAndNoOtherCheck) {
    int checks = 0, loads = 0;
    SceneManager::SetLoader(
        [&](const std::string& name, Scene& into, std::string&) {
            into.AddRoot(Node::CreateDetached(name + "Loaded" + std::to_string(++loads)));
            return true;
        },
        [&](const std::string& name, std::vector<std::unique_ptr<Node>>& roots, std::string&) {
            roots.push_back(Node::CreateDetached(name + "Checked" + std::to_string(++checks)));
            return true;
        });
    auto rootName = [] { return SceneManager::GetActiveScene()->RootNodes().at(0)->name; };

    ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
    EXPECT_EQ(rootName(), "OneChecked1");
    EXPECT_TRUE(SceneManager::GetActiveScene()->RootNodes().at(0)->ActiveInHierarchy());

    // Two requests in one frame: the latest wins, with its own check's nodes.
    ASSERT_TRUE(SceneManager::LoadScene("One"));
    ASSERT_TRUE(SceneManager::LoadScene("Two"));
    App::RunFrames(1);
    EXPECT_EQ(rootName(), "TwoChecked3");

    // An async load checked in its first frame, then another scene checked and loaded before its
    // activation: the async load builds its scene afresh rather than take the other's nodes.
    auto op = SceneManager::LoadSceneAsync("Two");
    op->allowSceneActivation = false;
    App::RunFrames(1);
    EXPECT_EQ(checks, 4);
    ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
    EXPECT_EQ(rootName(), "OneChecked5");
    op->allowSceneActivation = true;
    App::RunFrames(1);
    EXPECT_TRUE(op->succeeded);
    EXPECT_EQ(rootName(), "TwoLoaded1");
    EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), 1);
}
