#pragma once
// Runs every live tween once a frame, after the routines (App::Frame calls Tick).
//
// Timing: a tween counts time from the moment it is made. One made in Update or in any callback
// of this frame first moves on the next frame; one made between frames (start-up, tests) moves by
// that whole next frame. So a tween of duration d made at game time t writes its exact end value,
// and runs OnComplete once, on the first frame where Time::time − t ≥ d.
#include <cstddef>
#include <memory>

class Object;
class TweenCore;

class TweenManager {
public:
    static void Tick(float deltaTime, float unscaledDeltaTime);
    // True while a tween is running (the frame pacing keeps frames coming).
    static bool HasActiveTweens();
    // Kills every tween bound to `target` (nested ones inside sequences too); returns how many.
    static int Kill(const Object* target, bool complete = false);
    // Drops every tween at once, without running callbacks (scene teardown, shutdown).
    static void KillAll();
    static size_t ActiveCount();

    // The factories (Tweens, Sequence) hand each new tween over here.
    static void Add(const std::shared_ptr<TweenCore>& tween);

    // Held while tween callbacks may run: dead tweens are freed only outside, so no callback
    // is destroyed while it runs (a callback may kill its own tween, or every tween).
    class CallbackScope {
    public:
        CallbackScope();
        ~CallbackScope();
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;
    };
};
