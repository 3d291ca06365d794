/*
 * Pins down when a coroutine routine resumes and when its frame is freed. A Runner component owns
 * the routines, which append what they reach to its log together with the frame number. Each test
 * starts some of them, moves the engine on with App::RunFrames and compares the log. Freed frames
 * show up in a counter raised by FrameProbe and in Routines::Count(). The scene load tests install
 * a loader of their own and await the load from a routine that has to outlive the old scene.
 */
#include "CoreFixture.h"

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <string>
#include <vector>

namespace {
// Lives in a routine's frame: its destructor shows that the frame was freed.
struct FrameProbe {
    // Points to a counter in the test, so it can still be read once the frame holding the probe is
    // gone.
    int* destroyed;
    explicit FrameProbe(int* d) : destroyed(d) {}
    // A copy would run the destructor as well and count one frame twice.
    FrameProbe(const FrameProbe&) = delete;
    ~FrameProbe() { ++*destroyed; }
};

// The owner of the routines under test; the routines record what they reach.
class Runner : public Component {
public:
    std::vector<std::string> log;
    // Raised before onUpdate is called, so the hook sees 1 in the first Update.
    int framesRun = 0;
    std::function<void(Runner*)> onUpdate;

    // The + 1 makes entries count from one: a routine that runs while frameCount is still 0 logs
    // "wait@1".
    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount + 1)); }

    Routine Wait(double seconds, bool realtime) {
        Note("wait");
        if (realtime) co_await WaitForSecondsRealtime(seconds);
        else co_await WaitForSeconds(seconds);
        Note("done");
    }

    Routine Frames() {
        Note("a");
        co_await NextFrame();
        Note("b");
        co_await NextFrame();
        Note("c");
    }

    Routine Until(const bool* flag) {
        // Captures the pointer, not the value, so each check reads the caller's flag as it stands
        // then. The flag has to outlive the routine.
        co_await WaitUntil([flag] { return *flag; });
        Note("until");
    }

    Routine Child(std::string name, double seconds) {   // by value: the frame outlives the caller's string
        Note(name + " start");
        co_await WaitForSeconds(seconds);
        Note(name + " end");
    }

    Routine Middle() {
        Note("middle start");
        co_await Child("inner", 0.1);
        Note("middle end");
    }

    // Nests two levels deep (Parent, Middle, Child) and then awaits a second child in sequence, so
    // the log shows both the unwinding and the order.
    Routine Parent() {
        Note("parent start");
        co_await Middle();
        co_await Child("second", 0.05);
        Note("parent end");
    }

    // The wait is 600 frames at 60 a second. Tests that stop this routine run 700 more, so a
    // survivor would have had time to set reachedEnd.
    Routine Forever(int* destroyed, bool* reachedEnd) {
        FrameProbe probe(destroyed);
        co_await WaitForSeconds(10);
        *reachedEnd = true;
    }

    // Has a probe of its own besides the one in Forever, so freeing the whole chain raises the
    // counter by two.
    Routine ParentOfForever(int* destroyed, bool* reachedEnd) {
        FrameProbe probe(destroyed);
        co_await Forever(destroyed, reachedEnd);
        *reachedEnd = true;
    }

    // Stopping from inside cannot cut the running body short: it carries on to its next co_await
    // and is freed there, so the last Note is not reached.
    Routine StopsItself(int* destroyed) {
        FrameProbe probe(destroyed);
        co_await NextFrame();
        Note("stopping");
        StopAllRoutines();
        Note("goes on to its next wait");
        co_await NextFrame();
        Note("never");
    }

    Routine Spawner() {
        co_await NextFrame();
        Note("spawning");
        // Started but not awaited: the child runs to its first wait inside this call, and then
        // both routines go on independently.
        StartRoutine(Child("spawned", 0.1));
        Note("spawned it");
    }

protected:
    void Update() override {
        ++framesRun;
        if (onUpdate) onUpdate(this);
    }
};

class Routines_ : public CoreTest {
protected:
    Runner* MakeRunner(const std::string& name = "runner") { return Node::Create(name)->AddComponent<Runner>(); }
};
using Log = std::vector<std::string>;
}  // namespace

// ---- waits

struct WaitCase {
    // Becomes the last part of the test's name, through the lambda given to
    // INSTANTIATE_TEST_SUITE_P.
    const char* name;
    double seconds;
    float timeScale;
    bool realtime;
    int frame;   // the frame on which the routine goes on
};

class RoutineWaits : public Routines_, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, WaitForSecondsCountsGameTimeAndTheRealtimeWaitDoesNot) {
    const WaitCase& c = GetParam();
    Time::timeScale = c.timeScale;
    Runner* r = MakeRunner();
    r->StartRoutine(r->Wait(c.seconds, c.realtime));
    // The five extra frames would show a routine that resumed a second time.
    App::RunFrames(c.frame + 5);
    EXPECT_EQ(r->log, (Log{"wait@1", "done@" + std::to_string(c.frame)}));
}

// At 60 frames a second, 0.5 s is 30 frames. At half speed a frame adds 1/120 s, hence 60. At
// double speed 0.25 s takes 7.5 frames, so the eighth is the first with enough time behind it. A
// zero wait still suspends and resumes on the first tick.
INSTANTIATE_TEST_SUITE_P(Routines, RoutineWaits,
                         ::testing::Values(WaitCase{"HalfASecond", 0.5, 1, false, 30},
                                           WaitCase{"HalfSpeed", 0.5, 0.5f, false, 60},
                                           WaitCase{"DoubleSpeed", 0.25, 2, false, 8},
                                           WaitCase{"RealtimeWhileStopped", 0.25, 0, true, 15},
                                           WaitCase{"ZeroSecondsWaitsForTheNextTick", 0, 1, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines_, AGameTimeWaitHoldsWhileTheTimeScaleIsZero) {
    Time::timeScale = 0;
    Runner* r = MakeRunner();
    r->StartRoutine(r->Wait(0.1, false));
    App::RunFrames(100);
    EXPECT_EQ(r->log, (Log{"wait@1"}));
    Time::timeScale = 1;
    // None of the 100 stopped frames counted towards the wait, so the full 0.1 s, six frames, is
    // still to come.
    App::RunFrames(6);
    EXPECT_EQ(r->log.size(), 2u);
}

TEST_F(Routines_, NextFrameResumesOnceAFrame) {
    Runner* r = MakeRunner();
    // The routine starts in Update, ahead of that frame's routine tick. Getting b on frame 3 shows
    // that the tick later in frame 2 does not already resume it.
    r->onUpdate = [](Runner* self) {
        if (self->framesRun == 2) self->StartRoutine(self->Frames());
    };
    App::RunFrames(6);
    EXPECT_EQ(r->log, (Log{"a@2", "b@3", "c@4"}));
}

TEST_F(Routines_, WaitUntilGoesOnInTheFrameTheConditionTurnsTrue) {
    Runner* r = MakeRunner();
    bool flag = false;
    r->onUpdate = [&flag](Runner* self) {
        if (self->framesRun == 5) flag = true;   // Update runs before the routines
    };
    r->StartRoutine(r->Until(&flag));
    App::RunFrames(8);
    EXPECT_EQ(r->log, (Log{"until@5"}));
}

TEST_F(Routines_, NestedRoutinesRunInOrderAndTheParentGoesOnInTheFrameTheChildEnds) {
    Runner* r = MakeRunner();
    r->StartRoutine(r->Parent());
    App::RunFrames(20);
    // 0.1 s ends on frame 6; the second child starts there and its 0.05 s ends on frame 9.
    EXPECT_EQ(r->log, (Log{"parent start@1", "middle start@1", "inner start@1", "inner end@6", "middle end@6",
                           "second start@6", "second end@9", "parent end@9"}));
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(Routines_, ARoutineStartedDuringATickRunsAtOnceAndThenOnItsOwn) {
    Runner* r = MakeRunner();
    // Started before frame 1, so its NextFrame wait ends on frame 1. The child's 0.1 s counts from
    // there without frame 1's own time: 1 + 6 = 7.
    r->StartRoutine(r->Spawner());
    App::RunFrames(12);
    EXPECT_EQ(r->log, (Log{"spawning@1", "spawned start@1", "spawned it@1", "spawned end@7"}));
    EXPECT_EQ(Routines::Count(), 0u);
}

// ---- scene loads

class RoutineLoads : public Routines_ {
protected:
    void SetUp() override {
        Routines_::SetUp();
        // The first function builds the scene, the second checks that it can be loaded. This check
        // hands over no nodes, so the build function has to run for "Loaded" to exist.
        SceneManager::SetLoader(
            [](const std::string& name, Scene&, std::string& error) {
                if (name != "Next") {
                    error = "no such scene";
                    return false;
                }
                Node::Create("Loaded");
                return true;
            },
            [](const std::string& name, std::vector<std::unique_ptr<Node>>&, std::string& error) {
                if (name == "Next") return true;
                error = "no such scene";
                return false;
            });
    }
    void TearDown() override {
        // The loader is set on SceneManager, not on the fixture, so it is cleared here rather than
        // left for later tests.
        SceneManager::SetLoader({});
        Routines_::TearDown();
    }

    // Uses r after the wait, so r must survive the load. The scene name is taken by value because
    // the frame outlives the caller's string.
    static Routine AwaitLoad(Runner* r, std::string scene, bool* succeeded) {
        auto op = SceneManager::LoadSceneAsync(scene);
        r->Note("loading");
        // Resumes after a failed load too, so the outcome has to be read from op, which the frame
        // keeps for that purpose.
        co_await op;
        *succeeded = op->succeeded;
        r->Note(Node::FindByName("Loaded") ? "loaded" : "not loaded");
    }
};

TEST_F(RoutineLoads, ARoutineAwaitsAnAsyncSceneLoadAndGoesOnOnceTheNewSceneIsIn) {
    Runner* r = MakeRunner("Keeper");
    // Without this the load would destroy the Runner, and its waiting routine with it.
    Node::DontDestroyOnLoad(r->node());
    bool succeeded = false;
    r->StartRoutine(AwaitLoad(r, "Next", &succeeded));
    App::RunFrames(5);
    // Read on frame 1, activated at the end of frame 2: the routine sees the scene on frame 3.
    EXPECT_EQ(r->log, (Log{"loading@1", "loaded@3"}));
    EXPECT_TRUE(succeeded);
}

TEST_F(RoutineLoads, AFailedLoadStillEndsTheWait) {
    Runner* r = MakeRunner("Keeper");
    // Starts out true, so the final check passes only if the routine really wrote the failure.
    bool succeeded = true;
    r->StartRoutine(AwaitLoad(r, "Nowhere", &succeeded));
    App::RunFrames(5);
    EXPECT_EQ(r->log, (Log{"loading@1", "not loaded@2"}));
    EXPECT_FALSE(succeeded);
}

TEST_F(RoutineLoads, ARoutineOfTheSceneBeingReplacedIsFreedWithIt) {
    Runner* r = MakeRunner("SceneObject");
    int destroyed = 0;
    bool reachedEnd = false;
    // This Runner is not marked to survive, so replacing the scene must free the routine in the
    // middle of its wait.
    r->StartRoutine(r->Forever(&destroyed, &reachedEnd));
    SceneManager::LoadSceneAsync("Next");
    App::RunFrames(3);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Routines::Count(), 0u);
    App::RunFrames(700);
    EXPECT_FALSE(reachedEnd);
}

// ---- stopping

TEST_F(Routines_, DestroyingTheComponentOrItsNodeFreesTheRoutineFrames) {
    for (bool wholeNode : {false, true}) {
        SCOPED_TRACE(wholeNode ? "node" : "component");
        Runner* r = MakeRunner();
        int destroyed = 0;
        bool reachedEnd = false;
        r->StartRoutine(r->ParentOfForever(&destroyed, &reachedEnd));
        App::RunFrames(2);
        if (wholeNode) Destroy(r->node());
        else Destroy(r);
        // The frame gives the destruction time to be carried out before the counts are read.
        App::RunFrames(1);
        EXPECT_EQ(destroyed, 2);   // the parent's frame and the nested one
        EXPECT_EQ(Routines::Count(), 0u);
        App::RunFrames(700);
        EXPECT_FALSE(reachedEnd);
    }
}

TEST_F(Routines_, DeactivatingTheNodeStopsItsRoutinesForGood) {
    Node* parent = Node::Create("parent");
    Runner* r = Node::Create("child", parent)->AddComponent<Runner>();
    int destroyed = 0;
    bool reachedEnd = false;
    r->StartRoutine(r->Forever(&destroyed, &reachedEnd));
    App::RunFrames(2);
    parent->SetActive(false);   // an ancestor going inactive is enough
    // No frame has run since SetActive, so the routine's frame was freed within that call.
    // Activating the node again below does not bring it back.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Routines::Count(), 0u);
    parent->SetActive(true);
    App::RunFrames(700);
    EXPECT_FALSE(reachedEnd);
}

TEST_F(Routines_, StopRoutineEndsOnlyThatRoutine) {
    Runner* r = MakeRunner();
    int destroyed = 0;
    bool reachedEnd = false;
    RoutineHandle forever = r->StartRoutine(r->Forever(&destroyed, &reachedEnd));
    r->StartRoutine(r->Wait(0.1, false));
    EXPECT_EQ(Routines::Count(), 2u);
    r->StopRoutine(forever);
    // Freed inside StopRoutine, without waiting for a tick. The other routine keeps its own
    // schedule and ends on frame 6.
    EXPECT_EQ(destroyed, 1);
    App::RunFrames(10);
    EXPECT_EQ(r->log, (Log{"wait@1", "done@6"}));
}

TEST_F(Routines_, ARoutineThatStopsItselfEndsAtItsNextWait) {
    Runner* r = MakeRunner();
    int destroyed = 0;
    r->StartRoutine(r->StopsItself(&destroyed));
    App::RunFrames(5);
    EXPECT_EQ(r->log, (Log{"stopping@1", "goes on to its next wait@1"}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(Routines_, StartingOnAnInactiveComponentIsRefused) {
    Runner* r = MakeRunner();
    r->node()->SetActive(false);
    int destroyed = 0;
    bool reachedEnd = false;
    // Calling Forever only creates the coroutine; StartRoutine is what runs its body.
    RoutineHandle h = r->StartRoutine(r->Forever(&destroyed, &reachedEnd));
    EXPECT_FALSE(h);
    EXPECT_EQ(destroyed, 0);   // never ran: the probe was never built
    EXPECT_EQ(Routines::Count(), 0u);
}
