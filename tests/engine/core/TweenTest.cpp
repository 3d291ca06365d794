/*
 * Checks tweens and sequences by the frame on which values arrive and callbacks run. The tests
 * create tweens on nodes, on a fadeable component or on plain getters and setters, step the engine
 * with App::RunFrames and read the values back. Expected frames follow from 60 frames a second, so
 * 0.1 s is six frames. End values are mostly compared exactly, values on the way with a tolerance.
 * The global operator new is replaced for the whole program so that the last test can compare
 * allocation counts before and after a run of ticks.
 */
#include "CoreFixture.h"

#include "engine/core/Component.h"
#include "engine/core/IFadeable.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// Counts heap allocations so a test can show that ticking running tweens allocates nothing.
// (The replacement pairs malloc with free; GCC cannot see that through inlined std::function.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Atomic because operator new can be called from several threads at once.
std::atomic<long> g_allocations{0};
}
void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The nothrow form reports failure by returning null where the form above throws.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
// The array forms forward to the single-object forms, so each allocation is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Memory from the operators above comes from malloc, so the matching delete forms have to give it
// back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {
// A component with an opacity, as the render components will have.
class FakeSprite : public Component, public IFadeable {
public:
    float alpha = 1;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

class Tweening : public CoreTest {
protected:
    // Runs frames one at a time until `done` holds; returns how many ran (or max + 1).
    static int FramesUntil(const std::function<bool()>& done, int max = 600) {
        for (int i = 1; i <= max; ++i) {
            App::RunFrames(1);
            // Tested after the frame has run, so the least result is 1, even if the condition
            // already held before the call. The max + 1 result makes a comparison fail instead of
            // looping for ever.
            if (done()) return i;
        }
        return max + 1;
    }
};

const Vec3 kOne{1, 1, 1};
}  // namespace

// ---- timing

TEST_F(Tweening, TheDialogPopInSequenceLandsExactlyOnItsEndValueOnTheFrameItsTimeIsUp) {
    Node* panel = Node::Create("Panel");
    panel->SetLocalScale({0.8f, 0.8f, 1});
    int completions = 0;
    Sequence seq = Tweens::Sequence();
    // The steps last 3.96, 3 and 5.04 frames. Rounded up one by one they would take 4 + 3 + 6 = 13
    // frames, so landing on the twelfth needs the time left over from one step to carry into the
    // next.
    seq.Append(Tweens::Scale(panel, Vec3{1.05f, 1.05f, 1}, 0.066f))
        .Append(Tweens::Scale(panel, Vec3{0.98f, 0.98f, 1}, 0.05f))
        .Append(Tweens::Scale(panel, kOne, 0.084f));
    seq.OnComplete([&] { ++completions; });
    EXPECT_FLOAT_EQ(seq.Duration(), 0.2f);

    // 0.2 s at 60 frames a second: the twelfth frame is the first with 0.2 s behind it.
    App::RunFrames(11);
    EXPECT_NE(panel->GetLocalScale(), kOne);
    EXPECT_TRUE(seq.IsActive());
    EXPECT_EQ(completions, 0);
    App::RunFrames(1);
    EXPECT_EQ(panel->GetLocalScale(), kOne);   // exactly, not approximately
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(seq.IsActive());
    // Later frames must neither move the panel nor call OnComplete again.
    App::RunFrames(30);
    EXPECT_EQ(panel->GetLocalScale(), kOne);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, EachStepOfASequenceStartsFromWhereThePreviousOneEnded) {
    Node* n = Node::Create("n");
    Sequence seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveX(n, 1, 0.25f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveX(n, 3, 0.25f).SetEase(Ease::Linear));
    App::RunFrames(15);   // the first step just ended: the second starts from 1, not from 0
    EXPECT_NEAR(n->GetLocalPosition().x, 1.f, 1e-5f);
    App::RunFrames(8);
    // Eight of the second step's 15 frames have passed on the way from 1 to 3. A step that had
    // read its start when the sequence was built would run from 0 instead.
    EXPECT_NEAR(n->GetLocalPosition().x, 1.f + 2.f * 8 / 15, 1e-4f);
    App::RunFrames(7);
    EXPECT_EQ(n->GetLocalPosition().x, 3.f);
}

struct TimingCase {
    const char* name;
    float duration;
    float timeScale;
    // Passed to SetUpdate: true makes the tween count real time, whatever the time scale.
    bool unscaled;
    int frames;   // the frame on which the end value is reached
};

class TweenTiming : public Tweening, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTiming, EndsOnTheFirstFrameWhereItsDurationHasPassed) {
    const TimingCase& c = GetParam();
    Time::timeScale = c.timeScale;
    Node* n = Node::Create("n");
    int completions = 0;
    Tween t = Tweens::LocalMoveY(n, 5, c.duration).SetUpdate(c.unscaled).OnComplete([&] { ++completions; });
    // Waits for exact equality, so a tween that only came close to 5 would run into the frame
    // limit and fail.
    int frame = FramesUntil([&] { return n->GetLocalPosition().y == 5.f; });
    EXPECT_EQ(frame, c.frames);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
}

// At half speed 0.25 s of game time takes 0.5 real seconds, 30 frames. At double speed it takes
// 7.5 frames, which ends on the eighth. A tween of zero length still needs one tick to set its
// value.
INSTANTIATE_TEST_SUITE_P(Tweening, TweenTiming,
                         ::testing::Values(TimingCase{"OneFrame", 1.f / 60, 1, false, 1},
                                           TimingCase{"TenthOfASecond", 0.1f, 1, false, 6},
                                           TimingCase{"HalfASecond", 0.5f, 1, false, 30},
                                           TimingCase{"HalfSpeedGameTime", 0.25f, 0.5f, false, 30},
                                           TimingCase{"DoubleSpeedGameTime", 0.25f, 2, false, 8},
                                           TimingCase{"RealTimeWhileTheGameIsStopped", 0.25f, 0, true, 15},
                                           TimingCase{"ZeroDuration", 0, 1, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweening, ThirtyAndSixtyFramesASecondPassTheSameValuesAtTheSameTimes) {
    auto run = [](double frameTime, int frames) {
        // Each run starts from a fresh engine and scene, so nothing carries over from the run
        // before.
        App::Shutdown();
        SceneManager::CreateEmptyScene("Test");
        Node* n = Node::Create("n");
        Tween t = Tweens::LocalMoveX(n, 1, 0.4f).SetEase(Ease::OutBack);
        for (int i = 0; i < frames; ++i) App::Frame(frameTime);
        return std::pair{n->GetLocalPosition().x, t.IsActive()};
    };
    // Both runs stop at 0.2 s, halfway through the 0.4 s tween. Agreement there shows that the
    // value depends on the elapsed time and not on the number of steps taken to get there.
    auto [at60, active60] = run(1.0 / 60, 12);
    auto [at30, active30] = run(1.0 / 30, 6);
    EXPECT_NEAR(at30, at60, 1e-5f);
    EXPECT_TRUE(active30 && active60);
    // Twelve frames of 1/30 s make 0.4 s, the whole tween.
    auto [end30, stillActive] = run(1.0 / 30, 12);
    EXPECT_EQ(end30, 1.f);
    EXPECT_FALSE(stillActive);
}

TEST_F(Tweening, GameTimeTweensStandStillWhileTheTimeScaleIsZero) {
    Time::timeScale = 0;
    Node* n = Node::Create("n");
    Tween t = Tweens::LocalMoveX(n, 1, 0.1f);
    App::RunFrames(60);
    EXPECT_EQ(n->GetLocalPosition().x, 0.f);
    // A stopped clock is not a pause: the tween still counts as playing and goes on by itself once
    // the scale is back, with its full six frames ahead.
    EXPECT_TRUE(t.IsPlaying());
    Time::timeScale = 1;
    App::RunFrames(6);
    EXPECT_EQ(n->GetLocalPosition().x, 1.f);
}

// A component that makes a tween in its Update on a chosen frame.
class TweenMaker : public Component {
public:
    // Compared with a count that starts at 1 in the first Update, so a negative value means make
    // is never called.
    int onFrame = 3;
    int frames = 0;
    std::function<void()> make;
protected:
    void Update() override {
        if (++frames == onFrame) make();
    }
};

TEST_F(Tweening, ATweenMadeDuringAFrameCountsFromThatFrameNotFromItsStart) {
    Node* n = Node::Create("n");
    auto* maker = n->AddComponent<TweenMaker>();
    maker->make = [n] { Tweens::LocalMoveX(n, 1, 0.1f); };
    App::RunFrames(3);   // made in the Update of frame 3: no time has passed for it yet
    EXPECT_EQ(n->GetLocalPosition().x, 0.f);
    // Frame 8 is only five frames after the tween was made, one short of its 0.1 s.
    App::RunFrames(5);
    EXPECT_LT(n->GetLocalPosition().x, 1.f);
    App::RunFrames(1);   // 0.1 s after frame 3
    EXPECT_EQ(n->GetLocalPosition().x, 1.f);
}

TEST_F(Tweening, ATweenMadeInAnotherTweensCallbackStartsOnTheNextFrame) {
    Node* n = Node::Create("n");
    int firstEnd = 0;
    Tweens::LocalMoveX(n, 1, 0.1f).OnComplete([&] {
        // frameCount is one behind the count FramesUntil keeps, hence the + 1.
        firstEnd = static_cast<int>(Time::frameCount) + 1;
        Tweens::LocalMoveY(n, 1, 0.1f);
    });
    int frame = FramesUntil([&] { return n->GetLocalPosition().y == 1.f; });
    EXPECT_EQ(firstEnd, 6);
    // The second tween gets none of the time of the tick that made it, so its six frames run from
    // 7 to 12.
    EXPECT_EQ(frame, 12);
}

TEST_F(Tweening, ADelayedTweenReadsItsStartValueWhenTheDelayEnds) {
    Node* n = Node::Create("n");
    Tween t = Tweens::LocalMoveX(n, 10, 0.1f).SetDelay(0.1f).SetEase(Ease::Linear);
    App::RunFrames(3);
    n->SetLocalPosition({8, 0, 0});   // moved during the delay: the tween goes on from here
    App::RunFrames(3);
    // The delay has just ended, and the tween has taken 8 as its start. Three of its six frames
    // later it is halfway to 10, at 9.
    EXPECT_NEAR(n->GetLocalPosition().x, 8.f, 1e-3f);
    App::RunFrames(3);
    EXPECT_NEAR(n->GetLocalPosition().x, 9.f, 1e-3f);
    App::RunFrames(3);
    EXPECT_EQ(n->GetLocalPosition().x, 10.f);
    // Elapsed leaves the delay out: 0.2 s have gone by since the tween was made.
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.1f);
}

// ---- sequences

TEST_F(Tweening, AppendJoinInsertIntervalAndCallbacksKeepTheirPlacesOnTheTimeline) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    std::vector<std::string> events;
    auto at = [&](const std::string& what) {
        // Copies the name into the callback, because the parameter is gone by the time the
        // callback runs.
        return [&events, what] { events.push_back(what + "@" + std::to_string(Time::frameCount + 1)); };
    };
    // Append and AppendInterval move the end of the timeline on, Join starts together with the
    // step appended last, and Insert and InsertCallback take an absolute time. The expected log is
    // these times multiplied by 60, with the sequence's own OnComplete after the callback of the
    // step that ends on the same frame.
    Sequence seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveX(a, 1, 0.5f).OnComplete(at("a")))      // 0 … 0.5
        .Join(Tweens::LocalMoveX(b, 1, 0.25f).OnComplete(at("b")))      // 0 … 0.25
        .AppendInterval(0.25f)                                          // … 0.75
        .AppendCallback(at("callback"))                                 // 0.75
        .InsertCallback(0.1f, at("inserted"))                           // 0.1
        .Insert(0.5f, Tweens::LocalMoveY(b, 1, 0.5f).OnComplete(at("insert")));   // 0.5 … 1
    seq.OnComplete(at("sequence"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.f);
    App::RunFrames(80);
    EXPECT_EQ(events, (std::vector<std::string>{"inserted@6", "b@15", "a@30", "callback@45", "insert@60",
                                                "sequence@60"}));
    EXPECT_EQ(a->GetLocalPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(b->GetLocalPosition(), (Vec3{1, 1, 0}));
}

TEST_F(Tweening, PrependIntervalShiftsEverythingAlreadyInTheSequence) {
    Node* n = Node::Create("n");
    int called = 0;
    Sequence seq = Tweens::Sequence();
    // The move was placed at 0 … 0.25 and the callback at 0.25. The prepended interval shifts them
    // to 0.25 … 0.5 and 0.5, so nothing moves in the first 15 frames and both end on frame 30.
    seq.Append(Tweens::LocalMoveX(n, 1, 0.25f)).AppendCallback([&] { ++called; }).PrependInterval(0.25f);
    App::RunFrames(14);
    EXPECT_EQ(n->GetLocalPosition().x, 0.f);
    App::RunFrames(15);
    EXPECT_GT(n->GetLocalPosition().x, 0.f);
    EXPECT_EQ(called, 0);
    App::RunFrames(1);
    EXPECT_EQ(n->GetLocalPosition().x, 1.f);
    EXPECT_EQ(called, 1);
}

TEST_F(Tweening, ADelayedCallRunsOnceAfterItsTime) {
    int called = 0;
    // The returned handle is dropped; the call still runs, since its life does not depend on the
    // handle.
    Tweens::DelayedCall(0.1f, [&] { ++called; });
    App::RunFrames(5);
    EXPECT_EQ(called, 0);
    App::RunFrames(1);
    EXPECT_EQ(called, 1);
    App::RunFrames(20);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(TweenManager::HasActiveTweens());
}

TEST_F(Tweening, ACallbackAtTheStartOfAnEmptySequenceRunsOnTheFirstFrame) {
    int called = 0;
    // The sequence has no length, yet its callback at time 0 must still run, and not again on the
    // frames after.
    Tweens::Sequence().AppendCallback([&] { ++called; });
    App::RunFrames(3);
    EXPECT_EQ(called, 1);
}

TEST_F(Tweening, ASequenceCannotBeChangedOnceItHasStarted) {
    Node* n = Node::Create("n");
    Sequence seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveX(n, 1, 0.1f));
    App::RunFrames(1);
    Tween late = Tweens::LocalMoveY(n, 1, 0.1f);
    // Refused because the sequence has already run a frame. Its duration stays 0.1 s, and the late
    // tween remains a tween of its own.
    seq.Append(late);
    EXPECT_FLOAT_EQ(seq.Duration(), 0.1f);
    App::RunFrames(6);   // the refused tween ran on its own
    EXPECT_EQ(n->GetLocalPosition(), (Vec3{1, 1, 0}));
}

// ---- loops

struct LoopCase {
    const char* name;
    // Counts the runs in total, not the repeats after the first: 3 loops of 15 frames end on frame
    // 45.
    int loops;
    LoopType type;
    float end;    // where a 0 → 1 tween ends
    int frames;   // frame of the end (0.25 s a loop)
};

class TweenLoops : public Tweening, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, RunEveryLoopAndEndExactlyWhereTheKindSays) {
    const LoopCase& c = GetParam();
    Node* n = Node::Create("n");
    int completions = 0;
    Tween t = Tweens::LocalMoveX(n, 1, 0.25f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
        ++completions;
    });
    App::RunFrames(16);   // one frame into the second loop
    float second = n->GetLocalPosition().x;
    // One frame into the second loop, Restart has gone back to 0 and reached 1/15, Yoyo has come
    // down from 1 to 14/15, and Incremental has gone on from 1 to 1 + 1/15.
    switch (c.type) {
        case LoopType::Restart: EXPECT_NEAR(second, 1.f / 15, 1e-4f); break;
        case LoopType::Yoyo: EXPECT_NEAR(second, 14.f / 15, 1e-4f); break;
        case LoopType::Incremental: EXPECT_NEAR(second, 1.f + 1.f / 15, 1e-4f); break;
    }
    // With the 16 frames above this stops one frame short of the end: for 45 frames, 16 + 28 = 44.
    App::RunFrames(c.frames - 17);
    EXPECT_EQ(completions, 0);
    App::RunFrames(1);
    EXPECT_EQ(n->GetLocalPosition().x, c.end);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
}

// A Yoyo ends on its start value after an even number of loops and on its end value after an odd
// one. Incremental adds the distance of 1 per loop and ends on 3.
INSTANTIATE_TEST_SUITE_P(Tweening, TweenLoops,
                         ::testing::Values(LoopCase{"RestartThrice", 3, LoopType::Restart, 1, 45},
                                           LoopCase{"YoyoTwice", 2, LoopType::Yoyo, 0, 30},
                                           LoopCase{"YoyoThrice", 3, LoopType::Yoyo, 1, 45},
                                           LoopCase{"IncrementalThrice", 3, LoopType::Incremental, 3, 45}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweening, AnEndlessPulseSequenceRepeatsTheSameCycleUntilKilled) {
    Node* n = Node::Create("Button");
    int kills = 0, completions = 0;
    Sequence pulse = Tweens::Sequence();
    pulse.Append(Tweens::Scale(n, 1.05f, 0.2f))
        .Append(Tweens::Scale(n, 1.f, 0.2f))
        .Append(Tweens::Scale(n, 0.95f, 0.2f))
        .Append(Tweens::Scale(n, 1.f, 0.2f));
    // A loop count of -1 repeats without end, so OnComplete is not expected at all.
    pulse.SetLoops(-1).OnKill([&] { ++kills; }).OnComplete([&] { ++completions; });
    // Six frames are 0.1 s, halfway through the first step, where the scale is on its way from 1
    // to 1.05.
    App::RunFrames(6);
    Vec3 firstCycle = n->GetLocalScale();
    App::RunFrames(48 * 5);   // five cycles of 0.8 s later, the same point of the cycle
    Vec3 sixthCycle = n->GetLocalScale();
    EXPECT_NEAR(sixthCycle.x, firstCycle.x, 1e-4f);
    EXPECT_GT(firstCycle.x, 1.f);
    EXPECT_TRUE(pulse.IsPlaying());

    // A plain Kill leaves the scale where it is and calls OnKill but not OnComplete.
    pulse.Kill();
    Vec3 stopped = n->GetLocalScale();
    App::RunFrames(30);
    EXPECT_EQ(n->GetLocalScale(), stopped);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(TweenManager::HasActiveTweens());
}

TEST_F(Tweening, AnEndlessTweenOnAHiddenNodeWaitsWhileAFiniteOneStillEnds) {
    Node* view = Node::Create("HintView");
    Node* panel = Node::Create("Panel");
    float alpha = 1;
    // A getter and a setter name no node, so the view is passed as the last argument to tie the
    // tween to it.
    Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.3f, 1.f, view).SetLoops(-1, LoopType::Yoyo);
    bool ended = false;
    Tweens::Scale(panel, 2.f, 0.5f).OnComplete([&] { ended = true; });
    App::RunFrames(10);
    EXPECT_LT(alpha, 1.f);
    view->SetActive(false);
    panel->SetActive(false);
    const float frozen = alpha;
    // Sixty frames are well past the 0.5 s of the panel's tween, so it ends in this time although
    // its node is inactive too.
    App::RunFrames(60);
    EXPECT_EQ(alpha, frozen) << "the breath waits while its view is hidden";
    EXPECT_TRUE(ended) << "a tween with an end still reaches it (flows wait on their callbacks)";
    EXPECT_FALSE(TweenManager::HasActiveTweens()) << "nothing keeps the still screen drawing";
    view->SetActive(true);
    // True again straight after SetActive, before a frame has run, so whoever asks this to decide
    // whether to draw gets the right answer at once.
    EXPECT_TRUE(TweenManager::HasActiveTweens());
    App::RunFrames(5);
    EXPECT_NE(alpha, frozen);
}

TEST_F(Tweening, AYoyoSequenceRunsBackToItsStartAndPassesItsCallbackBothWays) {
    Node* n = Node::Create("n");
    int passes = 0;
    Sequence seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveX(n, 1, 0.25f))
        .AppendCallback([&] { ++passes; })
        .Append(Tweens::LocalMoveX(n, 2, 0.25f));
    seq.SetLoops(2, LoopType::Yoyo);
    // Thirty frames are the whole way forward. The callback sits at 0.25 s, so it has been passed
    // once, and the way back passes it again.
    App::RunFrames(30);
    EXPECT_NEAR(n->GetLocalPosition().x, 2.f, 1e-5f);
    EXPECT_EQ(passes, 1);
    App::RunFrames(30);
    EXPECT_EQ(n->GetLocalPosition().x, 0.f);
    EXPECT_EQ(passes, 2);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Tweening, ARestartedSequenceReplaysFromItsOriginalStartValues) {
    Node* n = Node::Create("n");
    int called = 0;
    Sequence seq = Tweens::Sequence();
    seq.AppendCallback([&] { ++called; }).Append(Tweens::LocalMoveX(n, 1, 0.25f).SetEase(Ease::Linear));
    seq.SetLoops(3);
    App::RunFrames(16);
    // The second loop runs from 0 again. Had it read the node's position at the restart, it would
    // have found 1 and not moved at all.
    EXPECT_NEAR(n->GetLocalPosition().x, 1.f / 15, 1e-4f);
    App::RunFrames(29);
    EXPECT_EQ(n->GetLocalPosition().x, 1.f);
    // The callback sits at time 0 and runs at the start of each loop, the first included.
    EXPECT_EQ(called, 3);
}

// ---- eases

TEST(Eases, EveryCurveStartsAtZeroEndsAtOneAndHasNoJumps) {
    // Walks the enum by number, so the curves have to be numbered without gaps and lie between
    // Linear and InOutBounce to be covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        Ease ease = static_cast<Ease>(e);
        SCOPED_TRACE("ease " + std::to_string(e));
        EXPECT_EQ(EaseValue(ease, 0.f), 0.f);
        EXPECT_EQ(EaseValue(ease, 1.f), 1.f);
        // Input outside 0 … 1 is held to the nearer end.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.f);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.f);
        float prev = 0;
        for (int i = 1; i <= 1000; ++i) {
            float v = EaseValue(ease, i / 1000.f);
            // An assertion rather than an expectation, so a broken curve ends the test at its
            // first jump instead of reporting up to a thousand failures.
            ASSERT_LT(std::abs(v - prev), 0.05f) << "at t = " << i / 1000.f;
            prev = v;
        }
    }
}

TEST(Eases, KnownMidpoints) {
    struct Point { Ease ease; float t, value; };
    // The values follow from the formulas: InOutQuad at 0.25 is 2 · 0.25² = 0.125 and InOutQuart
    // there is 8 · 0.25⁴ = 0.03125. OutBounce first touches 1 at t = 1 / 2.75, where its first arc
    // ends.
    for (Point p : {Point{Ease::Linear, 0.3f, 0.3f}, Point{Ease::InQuad, 0.5f, 0.25f}, Point{Ease::OutQuad, 0.5f, 0.75f},
                    Point{Ease::InOutQuad, 0.25f, 0.125f}, Point{Ease::InOutQuad, 0.75f, 0.875f},
                    Point{Ease::InCubic, 0.5f, 0.125f}, Point{Ease::OutCubic, 0.5f, 0.875f},
                    Point{Ease::InOutCubic, 0.5f, 0.5f}, Point{Ease::OutSine, 0.5f, 0.70710678f},
                    Point{Ease::InOutSine, 0.5f, 0.5f}, Point{Ease::InOutQuart, 0.25f, 0.03125f},
                    Point{Ease::OutBounce, 1 / 2.75f, 1.f}}) {
        EXPECT_NEAR(EaseValue(p.ease, p.t), p.value, 1e-5f) << "ease " << static_cast<int>(p.ease);
    }
    EXPECT_GT(EaseValue(Ease::OutBack, 0.6f), 1.f);    // overshoots past the end
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.f);     // pulls back before the start
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.15f), 1.f);
}

TEST_F(Tweening, EveryEaseLandsATweenExactlyOnItsEndValue) {
    Node* n = Node::Create("n");
    std::vector<Node*> nodes;
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        Node* c = Node::Create("c", n);
        c->SetLocalScale({2.5f, 0.8f, 1});   // a + (b − a)·1 misses b in float for these
        Tweens::Scale(c, Vec3{0.95f, 0.1f, 1}, 0.066f).SetEase(static_cast<Ease>(e));
        nodes.push_back(c);
    }
    App::RunFrames(4);
    // Exact equality holds only if the last tick sets the end value itself instead of computing it
    // from the start. The 0.066 s are 3.96 frames, so that tick is the fourth.
    for (Node* c : nodes) EXPECT_EQ(c->GetLocalScale(), (Vec3{0.95f, 0.1f, 1}));
}

TEST_F(Tweening, ACustomCurveShapesTheTween) {
    Node* n = Node::Create("n");
    Tweens::LocalMoveX(n, 1, 0.5f).SetEase([](float t) { return t * t * t; });
    App::RunFrames(15);
    // Halfway through the time the curve gives 0.5³ = 0.125.
    EXPECT_NEAR(n->GetLocalPosition().x, 0.125f, 1e-4f);
    App::RunFrames(15);
    EXPECT_EQ(n->GetLocalPosition().x, 1.f);
}

// ---- kinds of tween

TEST_F(Tweening, FadesDriveTheOpacityOfAFadeableComponentAndRefuseOthers) {
    Node* n = Node::Create("Overlay");
    auto* sprite = n->AddComponent<FakeSprite>();
    sprite->alpha = 0.95f;
    Tween fade = Tweens::Fade(sprite, 0.33f, 0.2f).SetEase(Ease::Linear);
    App::RunFrames(6);
    // Half of the 0.2 s has passed: midway between 0.95 and 0.33 is 0.64.
    EXPECT_NEAR(sprite->alpha, 0.64f, 1e-4f);
    App::RunFrames(6);
    EXPECT_EQ(sprite->alpha, 0.33f);

    auto* plain = n->AddComponent<TweenMaker>();
    // make is left empty, and calling an empty std::function throws; -1 keeps Update from getting
    // there.
    plain->onFrame = -1;
    // TweenMaker is not an IFadeable, so there is no opacity to drive and the returned handle is
    // empty.
    Tween refused = Tweens::Fade(plain, 0.f, 0.2f);
    EXPECT_FALSE(refused.Valid());
    refused.SetEase(Ease::InQuad).OnComplete([] {}).Kill();   // an empty handle ignores everything
    EXPECT_FALSE(Tweens::Scale(nullptr, 1.f, 0.2f).IsActive());
}

TEST_F(Tweening, WorldMovesRotationsPathsAndColoursReachTheirEnds) {
    Node* parent = Node::Create("parent");
    // The parent is moved and scaled so that world and local positions differ: the coin's world
    // target (0, 4, 0) is (-5, 2, 0) in local terms. A tween that wrote local values would miss
    // it.
    parent->SetPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 1});
    Node* coin = Node::Create("coin", parent);
    Node* spinner = Node::Create("spinner");
    Node* walker = Node::Create("walker");
    Color tint = Color::White();
    Tweens::Move(coin, {0, 4, 0}, 0.4f);
    Tweens::Rotate(spinner, 90, 0.4f);
    // The path starts from the walker's own position and has legs of 3 and 4 units, so 7 units in
    // 0.7 s make 10 units a second along both.
    Tweens::Path(walker, {{3, 0, 0}, {3, 4, 0}}, 0.7f).SetEase(Ease::Linear);
    Tweens::To([&] { return tint; }, [&](Color c) { tint = c; }, Color::Clear(), 0.4f);
    App::RunFrames(6);   // 0.1 s: 1 of the path's 7 units
    EXPECT_NEAR(walker->GetPosition().x, 1.f, 1e-3f);
    App::RunFrames(24);   // 0.5 s: 3 along x, then 2 up
    EXPECT_NEAR(walker->GetPosition().x, 3.f, 1e-3f);
    EXPECT_NEAR(walker->GetPosition().y, 2.f, 1e-3f);
    App::RunFrames(12);
    // Compared with a tolerance because the world position is worked out through the parent's
    // scale and offset.
    EXPECT_NEAR(coin->GetPosition().x, 0.f, 1e-5f);
    EXPECT_NEAR(coin->GetPosition().y, 4.f, 1e-5f);
    EXPECT_NEAR(spinner->GetRotation(), 90.f, 1e-4f);
    EXPECT_EQ(walker->GetPosition(), (Vec3{3, 4, 0}));
    EXPECT_EQ(tint, Color::Clear());
}

// ---- control

TEST_F(Tweening, CompletePauseAndPlay) {
    Node* n = Node::Create("n");
    int completions = 0, kills = 0;
    Tween t = Tweens::LocalMoveX(n, 1, 0.5f).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
    App::RunFrames(6);
    t.Pause();
    float paused = n->GetLocalPosition().x;
    App::RunFrames(60);
    EXPECT_EQ(n->GetLocalPosition().x, paused);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(TweenManager::HasActiveTweens());   // nothing asks for frames
    t.Play();
    App::RunFrames(6);
    // Counts the six frames before the pause and the six after it, but none of the 60 in between.
    EXPECT_NEAR(t.Elapsed(), 0.2f, 1e-5f);
    // Takes effect within the call: the end value is set, and OnComplete and OnKill each run once.
    t.Complete();
    EXPECT_EQ(n->GetLocalPosition().x, 1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(kills, 1);
    // The handle now refers to a finished tween, so completing or killing it again must not repeat
    // the callbacks.
    t.Complete();
    t.Kill(true);
    App::RunFrames(40);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(kills, 1);
}

TEST_F(Tweening, KillingWithCompleteFinishesASequenceAndEveryCallbackInIt) {
    Node* n = Node::Create("n");
    int called = 0, completions = 0;
    Sequence seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveX(n, 1, 0.5f)).AppendCallback([&] { ++called; }).Append(Tweens::LocalMoveY(n, 2, 0.5f));
    seq.OnComplete([&] { ++completions; });
    App::RunFrames(3);
    // Three frames in, the second move has not begun and the callback has not been reached.
    // Killing with complete still plays the rest of the timeline through, so both get their turn.
    seq.Kill(true);
    EXPECT_EQ(n->GetLocalPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, KillByTargetStopsOnlyThatTargetsTweensNestedOnesIncluded) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    int aKills = 0, aCompletions = 0, seqCompletions = 0;
    Tweens::LocalMoveX(a, 1, 0.5f).OnKill([&] { ++aKills; }).OnComplete([&] { ++aCompletions; });
    Tween bAlone = Tweens::LocalMoveX(b, 1, 0.5f);
    Sequence seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveY(a, 1, 0.5f)).Join(Tweens::LocalMoveY(b, 1, 0.5f));
    seq.OnComplete([&] { ++seqCompletions; });
    App::RunFrames(6);
    Vec3 aStopped = a->GetLocalPosition();

    // Two are stopped: the tween that stands alone and the step inside the sequence. Only the
    // first has an OnKill, hence one call.
    EXPECT_EQ(TweenManager::Kill(a), 2);
    EXPECT_EQ(aKills, 1);
    App::RunFrames(30);
    EXPECT_EQ(a->GetLocalPosition(), aStopped);
    EXPECT_EQ(aCompletions, 0);
    EXPECT_EQ(b->GetLocalPosition(), (Vec3{1, 1, 0}));   // b's tweens, alone and nested, ran on
    // Losing one of its steps does not stop the sequence, which runs on to its own end.
    EXPECT_EQ(seqCompletions, 1);
    EXPECT_FALSE(bAlone.IsActive());
}

TEST_F(Tweening, KillByTargetWithCompleteJumpsToTheEnd) {
    Node* a = Node::Create("a");
    int completions = 0;
    Tweens::Scale(a, 2.f, 1.f).OnComplete([&] { ++completions; });
    App::RunFrames(2);
    TweenManager::Kill(a, true);
    // The overload that takes a single number scales all three axes, z included.
    EXPECT_EQ(a->GetLocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, KillAllDropsEveryTweenWithoutCallbacks) {
    Node* n = Node::Create("n");
    int callbacks = 0;
    Tween t = Tweens::LocalMoveX(n, 1, 0.5f).OnKill([&] { ++callbacks; }).OnComplete([&] { ++callbacks; });
    Sequence seq = Tweens::Sequence();
    seq.AppendInterval(1).AppendCallback([&] { ++callbacks; });
    App::RunFrames(2);
    // Unlike Kill on a handle, this skips OnKill as well as OnComplete.
    TweenManager::KillAll();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
    App::RunFrames(90);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(Tweening, ACallbackMayKillEverythingMidTick) {
    Node* n = Node::Create("n");
    // The callback runs inside the manager's tick, so the list of tweens is emptied while the tick
    // is still going through it.
    Tweens::DelayedCall(0.1f, [] { TweenManager::KillAll(); });
    Tween later = Tweens::LocalMoveX(n, 1, 1.f);
    App::RunFrames(6);
    EXPECT_FALSE(later.IsActive());
    App::RunFrames(2);
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(Tweening, ACallbackMayKillItsOwnSequenceAndEverythingElseWhileItRuns) {
    int calls = 0, kills = 0;
    Sequence seq = Tweens::Sequence();
    // The callback owns a string long enough that common libraries keep it on the heap. Reading it
    // after both kills shows whether the callback's captures were freed while it was still
    // running.
    seq.AppendInterval(0.5f)
        .AppendCallback([&, label = std::string(64, 'x')] {
            seq.Kill();
            TweenManager::KillAll();   // frees nothing while this very callback runs
            // Adds 100 if the string is damaged, so that case cannot be mistaken for a normal
            // count. The total stays at 1 only if the next callback is skipped too.
            calls += label.size() == 64 ? 1 : 100;   // its captures are still alive here
        })
        .AppendCallback([&] { ++calls; });
    seq.OnKill([&] {
        ++kills;
        // Calls back into the manager from within a kill; OnKill must still run just once.
        TweenManager::Kill(nullptr);
    });
    seq.Complete();   // from outside a tick, like game code would
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

// ---- destroyed targets

TEST_F(Tweening, ATweenWhoseNodeIsDestroyedMidFlightStopsWithoutTouchingIt) {
    Node* n = Node::Create("n");
    Node* child = Node::Create("child", n);
    auto* sprite = child->AddComponent<FakeSprite>();
    int completions = 0, kills = 0;
    Tween move = Tweens::LocalMoveX(n, 1, 0.5f).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
    Tween fade = Tweens::Fade(sprite, 0, 0.5f);   // dies with its node's parent
    Tween spin = Tweens::Rotate(child, 90, 0.5f);
    App::RunFrames(5);
    // Takes the child and its sprite along, so the targets of all three tweens go.
    Destroy(n);
    App::RunFrames(1);
    App::RunFrames(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(spin.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kills, 0);   // its callbacks would reach the dead node
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(Tweening, ASequenceGoesOnWhenTheNodeOfOneOfItsStepsDies) {
    Node* gone = Node::Create("gone");
    Node* kept = Node::Create("kept");
    int called = 0;
    Sequence seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveX(gone, 1, 0.25f)).Append(Tweens::LocalMoveX(kept, 1, 0.25f)).AppendCallback([&] {
        ++called;
    });
    App::RunFrames(3);
    DestroyImmediate(gone);
    // 3 + 27 frames are the full 0.5 s. The dead step keeps its 0.25 s on the timeline, so the
    // second step neither starts early nor gets lost.
    App::RunFrames(27);
    EXPECT_EQ(kept->GetLocalPosition().x, 1.f);
    EXPECT_EQ(called, 1);
}

TEST_F(Tweening, ASequenceBoundToANodeDiesWithIt) {
    Node* dialog = Node::Create("dialog");
    int called = 0;
    Sequence seq = Tweens::Sequence();
    seq.AppendInterval(0.5f).AppendCallback([&] { ++called; });
    // An interval and a callback have no node of their own, so the sequence's life has to be tied
    // to the dialog explicitly.
    seq.SetTarget(dialog);
    App::RunFrames(3);
    DestroyImmediate(dialog);
    App::RunFrames(60);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Tweening, ACallbackThatDestroysTheSequencesTargetEndsTheSequenceThere) {
    Node* dialog = Node::Create("dialog");
    int after = 0;
    Sequence seq = Tweens::Sequence();
    // Both callbacks sit at 0.1 s and fall due in the same tick. The first destroys the target, so
    // the sequence has to check for that between callbacks and skip the second one and OnComplete.
    seq.AppendInterval(0.1f).AppendCallback([dialog] { DestroyImmediate(dialog); }).AppendCallback([&] { ++after; });
    seq.SetTarget(dialog).OnComplete([&] { ++after; });
    App::RunFrames(10);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(seq.IsActive());
}

// ---- cost

TEST_F(Tweening, RunningTweensAllocateNothingPerTick) {
    Node* n = Node::Create("n");
    auto* sprite = n->AddComponent<FakeSprite>();
    // Lasts 10 s, so it cannot end during the 2 s that are measured.
    Tweens::LocalMove(n, {5, 5, 0}, 10.f);
    Tweens::Fade(sprite, 0, 10.f).SetLoops(-1, LoopType::Yoyo);
    Sequence seq = Tweens::Sequence();
    // One cycle is 0.2 s, so the measured ticks go through about ten. That includes restarts and
    // callbacks in the count, not just plain steps.
    seq.Append(Tweens::Scale(n, 2.f, 0.1f)).Append(Tweens::Scale(n, 1.f, 0.1f)).AppendCallback([] {});
    seq.SetLoops(-1);
    App::RunFrames(2);   // everything has started
    long before = g_allocations.load();
    // Ticks the manager directly, so that allocations made elsewhere in a frame do not count.
    for (int i = 0; i < 120; ++i) TweenManager::Tick(1.f / 60, 1.f / 60);
    EXPECT_EQ(g_allocations.load() - before, 0);
    // The move, the fade and the sequence; the steps inside the sequence are not counted
    // separately.
    EXPECT_EQ(TweenManager::ActiveCount(), 3u);
}
