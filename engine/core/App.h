#pragma once
// The frame loop. One frame:
//   systems' BeginFrame (input) → pending Starts → fixed steps (FixedUpdate, systems' FixedStep:
//   physics) → pending Starts → Update → routines → tweens → LateUpdate → systems' EndFrame
//   (render, audio) → end-of-frame destruction → pending scene loads.
#include <functional>
#include <limits>
#include <vector>

// A module that takes part in the frame (input, physics, render, audio). Not owned by the App.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void EndFrame() {}
    // Seconds of real time until this system next needs a frame (0: now; infinity: never). A system
    // with work in flight (sounds that end, transfers to poll) answers 0 or its next deadline.
    virtual double SecondsUntilDue() const { return std::numeric_limits<double>::infinity(); }
};

class App {
public:
    static void AddSystem(EngineSystem* system);
    static void RemoveSystem(EngineSystem* system);

    // Runs one frame that advanced `realDeltaSeconds` of real time.
    // `waitedSeconds`: how long the loop chose to sleep before this frame because nothing was due
    // sooner. That time is game time too (a rest of several seconds passes in one frame, not in
    // frames every maximumDeltaTime); fixed steps still cover at most maximumDeltaTime.
    static void Frame(double realDeltaSeconds, double waitedSeconds = 0);
    // Runs n frames of exactly one fixed step each (headless, tests, replays).
    static void RunFrames(int n);
    // Runs frames of one fixed step until `seconds` of game time have passed.
    static void RunSeconds(double seconds);

    // Seconds until something is due: a routine wait, a live tween, a start, a load, a system, a
    // component with per-frame work (Component::SecondsUntilDue), or a change made after the last
    // frame was drawn. Infinity: the screen is still and the loop sleeps until an event.
    static double SecondsUntilDue();

    // The application went to the background (true) or came back (false): the window was
    // minimised or restored, or a replay script said so.
    static void ReportPause(bool paused);
    static bool IsPaused() { return paused_; }
    static int AddPauseListener(std::function<void(bool)> listener);
    static void RemovePauseListener(int id);

    static void Quit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

    // Destroys every scene, routine and tween and resets time (test isolation, shutdown).
    static void Shutdown();

private:
    static inline bool quitRequested_ = false;
    static inline bool paused_ = false;
};
