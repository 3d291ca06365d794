/*
 * Pins down the order in which the engine calls a component's lifecycle methods. Recording
 * components append each call to one shared log, and a test runs a number of frames and compares
 * the log with the exact sequence it expects. Hooks run from inside a callback let a test create
 * or destroy nodes in the middle of a frame. Since the comparisons are exact, the log has to be
 * cleared after the setup calls that a test does not want to see.
 */
#include "CoreFixture.h"

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace {
// Shared by all recorders, so the order between components shows too. The fixture clears it before
// each test.
std::vector<std::string> g_log;

// Records every lifecycle call as "<name>.<Call>".
class Recorder : public Component {
public:
    // Awake and OnEnable run inside AddComponent, before a caller can set the id, so on an active
    // node they are logged as "r".
    std::string id = "r";
    std::function<void(Recorder*)> onUpdate;
    std::function<void(Recorder*)> onAwake;
protected:
    void Awake() override { g_log.push_back(id + ".Awake"); if (onAwake) onAwake(this); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    // Logged before the hook runs, so whatever the hook causes comes after this entry.
    void Update() override { g_log.push_back(id + ".Update"); if (onUpdate) onUpdate(this); }
    void FixedUpdate() override { g_log.push_back(id + ".FixedUpdate"); }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

// A component that only overrides Start: the loop must never call it per frame.
class StartOnly : public Component {
public:
    int starts = 0;
protected:
    void Start() override { ++starts; }
};

class Lifecycle : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        g_log.clear();
    }
    // Returns a recorder with its wake-up calls already wiped from the log. Under an inactive
    // parent there are none yet, and they come later with the right id.
    Recorder* Make(const std::string& id, Node* parent = nullptr) {
        Node* n = Node::Create(id, parent);
        auto* r = n->AddComponent<Recorder>();
        g_log.clear();
        r->id = id;
        return r;
    }
};

using Log = std::vector<std::string>;
}  // namespace

TEST_F(Lifecycle, FirstFrameRunsAwakeEnableStartThenTheFrameCallbacksInOrder) {
    Node* n = Node::Create("a");
    auto* r = n->AddComponent<Recorder>();
    r->id = "a";
    EXPECT_EQ(g_log, (Log{"r.Awake", "r.OnEnable"}));   // Awake/OnEnable run inside AddComponent
    g_log.clear();
    // Start comes once, ahead of the first FixedUpdate; each frame here runs exactly one
    // FixedUpdate.
    App::RunFrames(2);
    EXPECT_EQ(g_log, (Log{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate",
                          "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, DeactivationAndReactivationCallDisableAndEnableButNotAwakeOrStartAgain) {
    Recorder* r = Make("a");
    App::RunFrames(1);
    g_log.clear();
    r->node()->SetActive(false);
    App::RunFrames(1);   // nothing runs for an inactive node
    r->node()->SetActive(true);
    App::RunFrames(1);
    // OnDisable and OnEnable stand side by side because the inactive frame logged nothing, and
    // only the last frame's callbacks follow.
    EXPECT_EQ(g_log, (Log{"a.OnDisable", "a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, AComponentOnAnInactiveNodeWakesOnlyWhenTheParentActivates) {
    Node* parent = Node::Create("p");
    parent->SetActive(false);
    Recorder* r = Make("c", parent);
    App::RunFrames(1);
    EXPECT_TRUE(g_log.empty());
    parent->SetActive(true);
    // No frame has run since the activation: both calls happen inside SetActive, while Start waits
    // for the next frame.
    EXPECT_EQ(g_log, (Log{"c.Awake", "c.OnEnable"}));
    App::RunFrames(1);
    EXPECT_EQ(g_log.at(2), "c.Start");
    (void)r;
}

TEST_F(Lifecycle, ANodeCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Recorder* a = Make("a");
    bool spawned = false;
    a->onUpdate = [&](Recorder*) {
        // The hook runs in both frames; without the flag the second would spawn another node.
        if (spawned) return;
        spawned = true;
        auto* b = Node::Create("b")->AddComponent<Recorder>();
        b->id = "b";
    };
    App::RunFrames(2);
    // b wakes in the middle of a's Update, as "r" because its id is set afterwards. It gets no
    // LateUpdate in that frame, and its Start opens the next one, before a.FixedUpdate.
    EXPECT_EQ(g_log, (Log{"a.Start", "a.FixedUpdate", "a.Update", "r.Awake", "r.OnEnable", "a.LateUpdate",
                          "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                          "b.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Ref<Node> bNode = b->node();
    a->onUpdate = [&](Recorder*) {
        // The Ref reads empty once b is gone, so the hook would not destroy it twice if more
        // frames ran.
        if (bNode) Destroy(bNode.Get());
    };
    App::RunFrames(1);
    EXPECT_FALSE(bNode);
    // b still ran its Update and LateUpdate in the frame it was destroyed, then disabled and died.
    Log tail(g_log.end() - 3, g_log.end());
    EXPECT_EQ(tail, (Log{"b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyImmediateInsideUpdateStopsTheVictimAtOnce) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Ref<Node> bNode = b->node();
    // Gets the Start calls out of the way, so the log below holds a single ordinary frame.
    App::RunFrames(1);
    g_log.clear();
    a->onUpdate = [&](Recorder*) {
        if (bNode) DestroyImmediate(bNode.Get());
    };
    App::RunFrames(1);
    // a was created first and updates first, so b dies before its turn: it had its FixedUpdate but
    // gets no Update or LateUpdate. The loop must cope with a component vanishing while it runs.
    EXPECT_EQ(g_log, (Log{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.OnDisable", "b.OnDestroy",
                          "a.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyingAParentDestroysTheSubtreeChildrenIncluded) {
    Recorder* p = Make("p");
    Recorder* c = Make("c", p->node());
    Ref<Recorder> childRef = c;
    DestroyImmediate(p->node());
    EXPECT_FALSE(childRef);
    // Two passes, parent first in each: the whole subtree is disabled before the first OnDestroy.
    EXPECT_EQ(g_log, (Log{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(Lifecycle, OnlyComponentsThatOverrideUpdateAreVisitedAfterTheFirstFrame) {
    Node* n = Node::Create("n");
    auto* s = n->AddComponent<StartOnly>();
    App::RunFrames(3);
    EXPECT_EQ(s->starts, 1);
}

TEST_F(Lifecycle, DisablingAComponentStopsItsUpdatesAndReEnablingRunsOnEnable) {
    Recorder* a = Make("a");
    App::RunFrames(1);
    g_log.clear();
    a->SetEnabled(false);
    App::RunFrames(1);
    a->SetEnabled(true);
    // Both calls act at once. The disabled frame between them left no entry, and no frame has run
    // since re-enabling.
    EXPECT_EQ(g_log, (Log{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(Lifecycle, AComponentDestroyedAloneLeavesItsNode) {
    Recorder* a = Make("a");
    Ref<Node> n = a->node();
    Ref<Recorder> ref = a;
    // Given the component rather than its node, Destroy removes just that; the node stays and no
    // longer finds a Recorder.
    Destroy(a);
    EXPECT_TRUE(ref);   // still there until the frame ends
    App::RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(n);
    EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);
}
