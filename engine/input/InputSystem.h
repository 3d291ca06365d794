#pragma once
// The frame's input step: with a window it pumps SDL events (quit → App::Quit, resize, F11 toggles
// fullscreen) into Input; otherwise it delivers injected input. Then it runs the event system.
#include "engine/core/App.h"

class InputSystem : public EngineSystem {
public:
    static InputSystem& Get();

    void BeginFrame() override;
    double SecondsUntilDue() const override;
    // Sleeps until an event arrives or `seconds` pass (the host's idle wait); true on an event.
    bool WaitForEvent(double seconds);
    // Ends a WaitForEvent early; safe from any thread (an answer posted by another thread).
    static void Wake();
    // Drops every queued event and held touch, key and selection.
    void Reset();

private:
    InputSystem() = default;
    void PumpSdlEvents();
    bool HandleEvent(const union SDL_Event& e);
};
