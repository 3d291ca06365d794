#pragma once
// The timeline behind every tween and sequence: delay, loops, ease, callbacks and target.
// Game code holds the handle `Tween` (Tween.h); subclasses write their values in Evaluate.
#include "engine/core/Ease.h"
#include "engine/core/Object.h"

#include <functional>
#include <limits>

enum class LoopType {
    Restart,       // every loop starts again from the start value
    Yoyo,          // every other loop runs backwards
    Incremental,   // every loop goes on from where the last one ended (sequences restart instead)
};

class TweenCore {
public:
    // Summed frame times drift by a few ulps; a microsecond of slack lets a 0.1 s tween end on
    // the frame where six 1/60 s steps have passed instead of one frame later.
    static constexpr double kTimeTolerance = 1e-6;

    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    // ---- settings
    double duration = 0;   // one loop, seconds
    double delay = 0;      // once, before the first loop
    int loops = 1;         // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    EaseCurve customEase;
    bool unscaledTime = false;
    std::function<void()> onComplete, onUpdate, onKill;

    void SetTarget(Object* target);
    bool HasTarget(const Object* object) const;
    // The tween was bound to an object that is gone: it ends at once, and no callback of it runs.
    bool TargetLost() const { return hasTarget_ && !target_; }
    // An endless tween bound to a hidden node (or a component off its loop) waits, and keeps no
    // frame coming, until the node shows again: a breathing hint under a hidden view stops.
    bool Asleep() const;

    // ---- state
    bool IsActive() const { return active_; }
    bool IsPlaying() const { return active_ && playing_ && !completed_; }
    bool IsComplete() const { return completed_; }
    bool IsStarted() const { return started_; }
    bool IsNested() const { return nested_; }
    void SetPlaying(bool playing) { playing_ = playing; }
    double Position() const { return position_; }              // seconds since play began, delay included
    double FullDuration() const;                               // delay and every loop; infinity when endless

    // Moves the timeline to `t` (forwards or backwards) and writes the values there.
    // With `callbacks` false (rewinds) OnUpdate and OnComplete stay silent.
    void Goto(double t, bool callbacks = true);
    // Ends the tween now; with `complete` it first jumps to its end. Runs OnKill once.
    void Kill(bool complete);
    // Jumps to the end (the end of the current loop when endless), runs OnComplete.
    void JumpToEnd();
    // Ends the tween without any callback (KillAll).
    void Abandon() { active_ = false; }
    // Drops every callback and child so that captured state is freed (the manager calls it).
    virtual void Release();
    // Kills nested tweens bound to `target` (sequences); returns how many.
    virtual int KillNested(const Object* target, bool complete);

    // The manager's bookkeeping: a tween counts time only from the moment it was made.
    bool fresh = true;
    double createdTime = 0, createdUnscaledTime = 0;

protected:
    // The first time play reaches the start, after the delay (capture start values here).
    virtual void Startup() {}
    // Writes the values at eased progress `t` of loop `loop` (exactly 0 and 1 at the ends).
    virtual void Evaluate(double t, int loop) = 0;
    // A Restart loop begins again (sequences put their children back).
    virtual void Rewind() {}
    virtual bool IsSequence() const { return false; }

private:
    friend class SequenceCore;
    friend class TweenManager;
    double Progress(double raw, int loop) const;

    Ref<Object> target_;
    bool hasTarget_ = false;
    bool active_ = true;
    bool playing_ = true;
    bool started_ = false;
    bool completed_ = false;
    bool nested_ = false;
    int curLoop_ = 0;
    double position_ = 0;
};

// Interpolation that returns the end points themselves at 0 and 1 (a + (b − a)·1 may miss b).
inline float LerpExact(float a, float b, float t) { return t == 1.f ? b : (t == 0.f ? a : a + (b - a) * t); }
