#pragma once
// The tween library. A tween moves a value from where it is when the tween starts to an end
// value over a duration, with an ease; a sequence lines tweens, intervals and callbacks up on
// one timeline. Made through the factories, they run by themselves and end themselves:
//
//   Tweens::Scale(panel, Vec3{1.05f, 1.05f, 1}, 0.066f);
//   Sequence seq = Tweens::Sequence();
//   seq.Append(Tweens::Scale(panel, 1.05f, 0.066f)).Append(Tweens::Scale(panel, 1.f, 0.084f));
//   seq.AppendCallback([this] { ShowReward(); });
//   Tweens::Fade(overlayImage, 0.8f, 0.2f).SetEase(Ease::Linear).OnComplete([] { ... });
//
// Timing (see TweenManager.h): time counts from the moment a tween is made; it ends on the first
// frame where that much game time has passed (real time with SetUpdate(true)), lands exactly on
// its end value there and runs OnComplete once. Start values are read when play reaches the
// start, after any delay. A tween bound to an object (every node or component tween is) stops
// at the next tick once that object is destroyed, without touching it and without running any
// of its callbacks (OnKill included: they usually capture the dead object). The default ease is
// OutQuad; sequences run their own timeline Linear.
//
// `Tween` is a shared handle: copies refer to the same tween; an empty handle ignores every call.
#include "engine/core/Ease.h"
#include "engine/core/TweenCore.h"
#include "engine/core/TweenManager.h"

#include <functional>
#include <memory>

class Object;

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    // Settings (before the tween starts; each returns the same handle for chaining).
    Tween SetEase(Ease ease);
    Tween SetEase(EaseCurve curve);
    Tween SetDelay(float seconds);
    // n loops (−1: endless) of the given kind.
    Tween SetLoops(int n, LoopType type = LoopType::Restart);
    // true: runs on real time, unaffected by Time::timeScale.
    Tween SetUpdate(bool unscaledTime);
    Tween SetTarget(Object* target);
    Tween OnComplete(std::function<void()> fn);
    Tween OnUpdate(std::function<void()> fn);
    Tween OnKill(std::function<void()> fn);

    // Control.
    void Kill(bool complete = false);
    void Complete();   // jumps to the end, runs OnComplete, ends the tween
    void Pause();
    void Play();

    // State.
    bool IsActive() const;     // not yet killed or finished
    bool IsPlaying() const;    // active and not paused
    bool IsComplete() const;
    float Duration() const;    // one loop, seconds (a sequence: its timeline)
    float Elapsed() const;     // seconds played since the delay ended, every loop counted

    bool Valid() const { return static_cast<bool>(core_); }
    const std::shared_ptr<TweenCore>& Core() const { return core_; }

protected:
    std::shared_ptr<TweenCore> core_;
};

#include "engine/core/TweenSequence.h"
#include "engine/core/Tweens.h"
