/*
 * Pins down how the event dispatcher calls its listeners: in which order, how often, and what
 * happens when the list changes while a dispatch is running. Probe components append their labels
 * to one log owned by the fixture, and the tests compare that log with the expected calls. All
 * registrations go through the dispatcher's single instance, while the probes live in a scene made
 * afresh for each test. The last tests compare a long random run with a plain list, measure the
 * cost of removal and read back the dispatched names.
 */
#include "game/frame/TTEventDispatcher.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "game/frame/DiamondsUpdate.h"
#include "game/frame/TTSimpleEventData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// A listening view: records its name in a shared log and may run a step while handling.
class Probe : public Component {
public:
    std::string label;
    std::vector<std::string>* calls = nullptr;
    // Runs inside OnEvent after the label is logged, so the probe's own entry comes before
    // whatever the step causes.
    std::function<void()> during;
    int diamonds = -1, delta = 0;

    void OnEvent(const TTEvent&) {
        calls->push_back(label);
        // The step is copied before it runs, so the running function stays alive even if it
        // replaces `during` or destroys this probe.
        if (auto step = during) step();
    }
    // The suffix tells a call of this method apart from one of OnEvent on the same probe.
    void OnOther() { calls->push_back(label + ".other"); }
    // Both fields keep their old values when the payload is absent or of another type, so a test
    // can set a marker and see whether it survives.
    void OnUpdateDiamonds(const TTEvent& e) {
        if (auto* d = e.Data<DiamondsUpdate>()) diamonds = d->diamonds, delta = d->delta;
    }
};

class TTEventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { SceneManager::CreateEmptyScene("Test"); }
    void TearDown() override { App::Shutdown(); }

    // OnEvent uses `calls` without a null check, so a probe has to get its log here before an
    // event reaches it.
    Probe* MakeProbe(const std::string& label) {
        Probe* p = Node::Create(label)->AddComponent<Probe>();
        p->label = label;
        p->calls = &calls;
        return p;
    }
    TTEventDispatcher* D() { return TTEventDispatcher::Instance(); }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(TTEventDispatcherTest, HandlersRunFromTheNewestRegistrationToTheOldest) {
    // Registered as A, B, C and called as C, B, A. The dispatch returns the number of
    // registrations, here 3.
    for (const char* label : {"A", "B", "C"}) ASSERT_TRUE(D()->AddEventListener("UpdateSkin", MakeProbe(label), &Probe::OnEvent));
    EXPECT_EQ(D()->DispatchEvent("UpdateSkin"), 3);
    EXPECT_EQ(calls, (Calls{"C", "B", "A"}));
}

TEST_F(TTEventDispatcherTest, ADuplicateIsWarnedCalledTwiceAndNeedsTwoRemovals) {
    std::vector<std::string> warnings;
    int observer = Log::AddObserver([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) warnings.push_back(line);
    });
    Probe* a = MakeProbe("A");
    EXPECT_TRUE(D()->AddEventListener("UpdateItem", a, &Probe::OnEvent));
    EXPECT_TRUE(warnings.empty());
    // The second registration is accepted as well; the warning is its only difference from the
    // first.
    EXPECT_TRUE(D()->AddEventListener("UpdateItem", a, &Probe::OnEvent));
    Log::RemoveObserver(observer);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("重复监听！type=UpdateItem"), std::string::npos) << warnings[0];

    D()->DispatchEvent("UpdateItem");
    EXPECT_EQ(calls, (Calls{"A", "A"}));
    // Each removal takes one registration: after the first, one is left and the listener is still
    // found; after the second, none is, so the third returns false.
    EXPECT_TRUE(D()->RemoveEventListener("UpdateItem", a, &Probe::OnEvent));
    EXPECT_TRUE(D()->HasEventListener("UpdateItem", a, &Probe::OnEvent));
    EXPECT_TRUE(D()->RemoveEventListener("UpdateItem", a, &Probe::OnEvent));
    EXPECT_FALSE(D()->RemoveEventListener("UpdateItem", a, &Probe::OnEvent));
    EXPECT_EQ(D()->DispatchEvent("UpdateItem"), 0);
}

TEST_F(TTEventDispatcherTest, AListenerIsItsMethodOnItsTarget) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    D()->AddEventListener("UpdateSkin", a, &Probe::OnEvent);
    // A selector made afresh for the same view and method is the registered one...
    EXPECT_EQ(TTListenerSelector(a, &Probe::OnEvent), TTListenerSelector(a, &Probe::OnEvent));
    // Equal selectors must hash alike, or a look-up by hash would miss the registered one.
    EXPECT_EQ(TTListenerSelector(a, &Probe::OnEvent).HashCode(), TTListenerSelector(a, &Probe::OnEvent).HashCode());
    EXPECT_TRUE(D()->HasEventListener("UpdateSkin", a, &Probe::OnEvent));
    // ...another method of that view, the same method of another view or another event are not.
    EXPECT_FALSE(D()->HasEventListener("UpdateSkin", a, &Probe::OnOther));
    EXPECT_FALSE(D()->HasEventListener("UpdateSkin", b, &Probe::OnEvent));
    EXPECT_FALSE(D()->HasEventListener("UpdateItem", a, &Probe::OnEvent));
    // Neither of these refused removals may touch A's registration, which the next removal still
    // has to find.
    EXPECT_FALSE(D()->RemoveEventListener("UpdateSkin", b, &Probe::OnEvent));
    EXPECT_FALSE(D()->RemoveEventListener("UpdateSkin", a, &Probe::OnOther));
    EXPECT_TRUE(D()->RemoveEventListener("UpdateSkin", a, &Probe::OnEvent));
    EXPECT_EQ(D()->DispatchEvent("UpdateSkin"), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TTEventDispatcherTest, EmptyNamesAndUnknownEventsChangeNothing) {
    Probe* a = MakeProbe("A");
    // An empty name is refused at registration, and dispatching one reaches nobody.
    EXPECT_FALSE(D()->AddEventListener("", a, &Probe::OnEvent));
    EXPECT_EQ(D()->DispatchEvent(""), 0);
    EXPECT_EQ(D()->DispatchEvent("GameHide"), 0);
    EXPECT_FALSE(D()->RemoveEventListener("GameHide", a, &Probe::OnEvent));
    EXPECT_TRUE(calls.empty());
}

TEST_F(TTEventDispatcherTest, HandlersThatChangeTheListDuringADispatchAreSafe) {
    // A, B, C registered in that order run C, B, A; B does something to the list while it runs.
    struct Case {
        const char* what;
        std::function<void(TTEventDispatcher*, Probe* a, Probe* b, Probe* c, Probe* extra)> duringB;
        // `first` holds the calls of the dispatch in which B acts, `second` those of the dispatch
        // after it.
        Calls first, second;
    };
    // A listener removed before its turn is not called, even in the running dispatch. One added
    // meanwhile waits for the next dispatch, where it comes first as the newest: X, C, B, A.
    // Removing one that was already called must not make the dispatch skip or repeat a neighbour.
    const Case cases[] = {
        {"B removes itself", [](auto* d, auto*, auto* b, auto*, auto*) { d->RemoveEventListener("E", b, &Probe::OnEvent); },
         {"C", "B", "A"}, {"C", "A"}},
        {"B removes A, not yet called", [](auto* d, auto* a, auto*, auto*, auto*) { d->RemoveEventListener("E", a, &Probe::OnEvent); },
         {"C", "B"}, {"C", "B"}},
        {"B removes C, already called", [](auto* d, auto*, auto*, auto* c, auto*) { d->RemoveEventListener("E", c, &Probe::OnEvent); },
         {"C", "B", "A"}, {"B", "A"}},
        {"B removes A and C", [](auto* d, auto* a, auto*, auto* c, auto*) {
             // A is still to come and C is already done, so this changes the list on both sides of
             // the running position.
             d->RemoveEventListener("E", a, &Probe::OnEvent);
             d->RemoveEventListener("E", c, &Probe::OnEvent);
         },
         {"C", "B"}, {"B"}},
        {"B adds X", [](auto* d, auto*, auto*, auto*, auto* x) { d->AddEventListener("E", x, &Probe::OnEvent); },
         {"C", "B", "A"}, {"X", "C", "B", "A"}},
        {"B clears every event", [](auto* d, auto*, auto*, auto*, auto*) { d->RemoveAllEventListeners(); },
         {"C", "B"}, {}},
        {"B removes everything of A", [](auto* d, auto* a, auto*, auto*, auto*) { d->RemoveAllEventListenersWithTarget(a); },
         {"C", "B"}, {"C", "B"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The dispatcher is the same instance for all cases, so the registrations of the case
        // before must go first. Its probes stay in the scene but are no longer called.
        D()->RemoveAllEventListeners();
        Probe* a = MakeProbe("A");
        Probe* b = MakeProbe("B");
        Probe* c = MakeProbe("C");
        Probe* x = MakeProbe("X");
        for (Probe* p : {a, b, c}) D()->AddEventListener("E", p, &Probe::OnEvent);
        // B's step is reached again in the second dispatch, in those cases where B is still
        // registered. Without this guard "B adds X" would register X twice.
        bool once = true;
        b->during = [&] {
            if (once) once = false, k.duringB(D(), a, b, c, x);
        };
        calls.clear();
        // The result is the number of registrations when the dispatch began, not of handlers run:
        // where B removes A, only C and B are called, yet it is still 3.
        EXPECT_EQ(D()->DispatchEvent("E"), 3);
        EXPECT_EQ(calls, k.first);
        calls.clear();
        D()->DispatchEvent("E");
        EXPECT_EQ(calls, k.second);
    }
}

TEST_F(TTEventDispatcherTest, AHandlerMayDispatchTheSameEventAgain) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    D()->AddEventListener("E", a, &Probe::OnEvent);
    D()->AddEventListener("E", b, &Probe::OnEvent);
    int depth = 0;
    b->during = [&] {
        // Only the first call of B dispatches again. The log gets B from the outer dispatch, then
        // B and A from the inner one, then A as the outer one goes on: B, B, A, A.
        if (depth++ == 0) D()->DispatchEvent("E");
    };
    D()->DispatchEvent("E");
    EXPECT_EQ(calls, (Calls{"B", "B", "A", "A"}));
}

TEST_F(TTEventDispatcherTest, ADestroyedListenerIsSkippedAndDropped) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    Probe* c = MakeProbe("C");
    for (Probe* p : {a, b, c}) D()->AddEventListener("E", p, &Probe::OnEvent);
    // Destroyed without unregistering, between dispatches...
    DestroyImmediate(a->node());
    // ...and by a handler in the middle of one (C runs first and takes B with it).
    c->during = [&] { DestroyImmediate(b->node()); };
    // A is gone before the dispatch and is not counted, which leaves C and B. B is destroyed by C
    // before its turn, so the result is 2 although only C is called.
    EXPECT_EQ(D()->DispatchEvent("E"), 2);
    EXPECT_EQ(calls, (Calls{"C"}));
    // Both dead listeners have left the list, though neither was ever unregistered.
    EXPECT_EQ(D()->ListenerCount("E"), 1);
    calls.clear();
    // The step still refers to the destroyed B, so it must be cleared before C runs again.
    c->during = nullptr;
    EXPECT_EQ(D()->DispatchEvent("E"), 1);
    EXPECT_EQ(calls, (Calls{"C"}));
}

TEST_F(TTEventDispatcherTest, PayloadsArriveAsTheirOwnType) {
    Probe* a = MakeProbe("A");
    D()->AddEventListener("UpdateDiamonds", a, &Probe::OnUpdateDiamonds);
    D()->DispatchEvent("UpdateDiamonds", DiamondsUpdate{120, -30});
    EXPECT_EQ(a->diamonds, 120);
    EXPECT_EQ(a->delta, -30);
    // Another payload type, or none, reads as absent rather than as a wrong cast.
    a->diamonds = -1;
    D()->DispatchEvent("UpdateDiamonds", TTSimpleEventData(5));
    D()->DispatchEvent("UpdateDiamonds");
    // Neither dispatch wrote to the field: one brought a TTSimpleEventData, the other no payload.
    EXPECT_EQ(a->diamonds, -1);
}

TEST_F(TTEventDispatcherTest, RemovingByTargetTakesEveryEventOfThatTargetOnly) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    D()->AddEventListener("UpdateSkin", a, &Probe::OnEvent);
    D()->AddEventListener("UpdateItem", a, &Probe::OnOther);
    // A second, equal registration: removal by target has to take both at once, whereas
    // RemoveEventListener takes one per call.
    D()->AddEventListener("UpdateItem", a, &Probe::OnOther);
    D()->AddEventListener("UpdateItem", b, &Probe::OnEvent);
    std::vector<std::string> lines;
    int observer = Log::AddObserver([&](LogLevel, const std::string& line) { lines.push_back(line); });
    D()->RemoveAllEventListenersWithTarget(a);
    Log::RemoveObserver(observer);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("removeAllEventListenersWithTarget by "), std::string::npos);
    D()->DispatchEvent("UpdateSkin");
    D()->DispatchEvent("UpdateItem");
    // A registration of A left behind would show up as "A" or "A.other".
    EXPECT_EQ(calls, (Calls{"B"}));
}

TEST_F(TTEventDispatcherTest, RemoveAllClearsOneEventOrEveryEvent) {
    Probe* a = MakeProbe("A");
    D()->AddEventListener("UpdateSkin", a, &Probe::OnEvent);
    D()->AddEventListener("UpdateItem", a, &Probe::OnEvent);
    // The result tells the two forms apart: false after clearing one named event, true after
    // clearing everything. The empty name can stand for every event because no listener can be
    // registered under it.
    EXPECT_FALSE(D()->RemoveAllEventListeners("UpdateSkin"));
    EXPECT_EQ(D()->DispatchEvent("UpdateSkin"), 0);
    EXPECT_EQ(D()->DispatchEvent("UpdateItem"), 1);
    EXPECT_TRUE(D()->RemoveAllEventListeners(""));
    EXPECT_EQ(D()->DispatchEvent("UpdateItem"), 0);
}

// Registrations and removals in a long random order, against a plain list of what should be there:
// removed pairs wait in the list until enough are removed, and none of them may be found, counted
// or called meanwhile; a removal always takes the oldest equal registration.
TEST_F(TTEventDispatcherTest, ManyListenersComingAndGoingInAnyOrderMatchAPlainList) {
    std::vector<Probe*> probes;
    for (int i = 0; i < 200; ++i) probes.push_back(MakeProbe(std::to_string(i)));
    std::vector<Probe*> model;   // registrations, oldest first
    // The fixed seed gives the same steps on every run, so a step number in a failure can be
    // reached again. Plain remainders are used because the standard fixes the generator's output
    // but not that of its distributions.
    std::mt19937 random(18);
    for (int step = 0; step < 20000; ++step) {
        Probe* p = probes[random() % probes.size()];
        // Searching from the front finds the oldest equal registration. The iterator is used only
        // before the model changes, since push_back may invalidate it.
        const auto oldest = std::find(model.begin(), model.end(), p);
        switch (random() % 8) {
        case 0:
        case 1:
        case 2:
            D()->AddEventListener("E", p, &Probe::OnEvent);
            model.push_back(p);
            break;
        case 3:
        case 4:
        case 5:
            ASSERT_EQ(D()->RemoveEventListener("E", p, &Probe::OnEvent), oldest != model.end()) << step;
            if (oldest != model.end()) model.erase(oldest);
            break;
        case 6:
            ASSERT_EQ(D()->HasEventListener("E", p, &Probe::OnEvent), oldest != model.end()) << step;
            // OnOther is not registered for any probe here, so this removal must be refused even
            // when the same probe is registered with OnEvent.
            ASSERT_FALSE(D()->RemoveEventListener("E", p, &Probe::OnOther)) << step;
            ASSERT_EQ(D()->ListenerCount("E"), static_cast<int>(model.size())) << step;
            break;
        default:
            // Dispatching to the whole list is the costly step, so it runs for about one in 128
            // steps: 20,000 / 8 / 16 is roughly 156 dispatches.
            if (step % 16) break;
            calls.clear();
            D()->DispatchEvent("E");
            Calls expected;
            // The model is read backwards to get newest first; a probe registered twice appears
            // twice.
            for (auto q = model.rbegin(); q != model.rend(); ++q) expected.push_back((*q)->label);
            ASSERT_EQ(calls, expected) << step;
        }
    }
}

// Taking down a level of thousands of listening pieces removes them one by one: that must cost about
// what registering them did (on a list that shifts at each removal it cost about 100 times more at 50,000).
TEST_F(TTEventDispatcherTest, RemovingListenersOneByOneCostsAboutWhatAddingThemDid) {
    Node* level = Node::Create("Level");
    std::vector<Probe*> probes;
    // These probes get no log, so they may be registered and removed but not dispatched to.
    for (int i = 0; i < 50000; ++i) probes.push_back(Node::Create("P", level)->AddComponent<Probe>());
    auto seconds = [](auto&& run) {
        const auto start = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // The start value is larger than any real measurement, so the first run replaces it.
    double adding = 1e9, removing = 1e9;   // the best of three each, so a busy machine does not decide
    for (int run = 0; run < 3; ++run) {
        adding = std::min(adding, seconds([&] {
            for (Probe* p : probes) D()->AddEventListener("UpdateSkin", p, &Probe::OnEvent);
        }));
        removing = std::min(removing, seconds([&] {
            // Removing in the order of adding takes the oldest each time, the worst case for a
            // list that shifts: 50,000 removals would move about 1.25 billion entries.
            for (Probe* p : probes) D()->RemoveEventListener("UpdateSkin", p, &Probe::OnEvent);
        }));
        // Each run must leave the list empty, or the next one would time additions to a longer
        // list.
        ASSERT_EQ(D()->ListenerCount("UpdateSkin"), 0);
    }
    // The factor of 5 leaves room for noise while staying far below the growth of a shifting list.
    EXPECT_LT(removing, 5 * adding) << "50,000 listeners added in " << adding << " s, removed in " << removing << " s";
}

TEST_F(TTEventDispatcherTest, DispatchedNamesAreKeptForTheNextDump) {
    // Neither event has a listener here, yet both names are recorded, in the order of dispatch.
    D()->DispatchEvent("GameHide");
    D()->DispatchEvent("GameShow");
    EXPECT_EQ(D()->TakeDispatchedSinceLastDump(), (Calls{"GameHide", "GameShow"}));
    // Taking the names also clears them, so the next dump starts empty.
    EXPECT_TRUE(D()->TakeDispatchedSinceLastDump().empty());
}

}  // namespace
