// When the frame loop may sleep: per-frame work keeps frames coming unless its component says it
// is idle, and a change made after a frame was drawn gets one more frame.
#include "CoreFixture.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <limits>

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();

class Drawn : public Component {};   // no per-frame work at all

class Ticking : public Component {   // per-frame work that says nothing: every frame
protected:
    void Update() override {}
};

class LateTicking : public Component {
protected:
    void LateUpdate() override {}
};

// Per-frame work that knows when it is next due.
class Countdown : public Component {
public:
    double left = 0.5;
protected:
    void Update() override {}
    double SecondsUntilDue() const override { return left > 0 ? left : kNotDue; }
};
}  // namespace

using FrameDue = CoreTest;

TEST_F(FrameDue, PerFrameWorkIsDueUntilItsComponentSaysOtherwise) {
    struct Case {
        const char* name;
        Component* (*add)(Node*);
        double due;
    };
    const Case cases[] = {
        {"no per-frame work", [](Node* n) -> Component* { return n->AddComponent<Drawn>(); }, kNever},
        {"an Update override", [](Node* n) -> Component* { return n->AddComponent<Ticking>(); }, 0},
        {"a LateUpdate override", [](Node* n) -> Component* { return n->AddComponent<LateTicking>(); }, 0},
        {"a wait it names", [](Node* n) -> Component* { return n->AddComponent<Countdown>(); }, 0.5},
    };
    for (const Case& c : cases) {
        Node* node = Node::Create(c.name);
        Component* component = c.add(node);
        App::RunFrames(2);
        EXPECT_EQ(App::SecondsUntilDue(), c.due) << c.name;
        node->SetActive(false);   // a hidden component's work is not due
        EXPECT_EQ(App::SecondsUntilDue(), kNever) << c.name;
        node->SetActive(true);
        component->SetEnabled(false);
        EXPECT_EQ(App::SecondsUntilDue(), kNever) << c.name;
        DestroyImmediate(node);
    }
}

TEST_F(FrameDue, TheNearestDueComponentWinsAndAnIdleOneSleeps) {
    auto* a = Node::Create("a")->AddComponent<Countdown>();
    auto* b = Node::Create("b")->AddComponent<Countdown>();
    a->left = 2;
    b->left = 0.25;
    App::RunFrames(1);
    EXPECT_EQ(App::SecondsUntilDue(), 0.25);
    b->left = 0;
    EXPECT_EQ(App::SecondsUntilDue(), 2);
    a->left = 0;
    EXPECT_EQ(App::SecondsUntilDue(), kNever);
}

TEST_F(FrameDue, WhatIsDestroyedAfterTheDrawGetsOneMoreFrame) {
    Node* line = Node::Create("line");
    App::RunFrames(1);
    ASSERT_EQ(App::SecondsUntilDue(), kNever);
    Destroy(line);   // as a released line is: at the end of the frame, after it was drawn
    App::RunFrames(1);
    EXPECT_EQ(App::SecondsUntilDue(), 0) << "the frame drew the line before it went";
    App::RunFrames(1);
    EXPECT_EQ(App::SecondsUntilDue(), kNever);
}
