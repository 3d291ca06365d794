#pragma once
// Touches, mouse and keys as the game reads them in a frame. Mouse and touch screens give one
// stream of touches: the mouse is finger 0 while its left button is held; real fingers are 1, 2, ….
// Each finger changes phase at most once a frame (a press and release within one frame show as
// Began, then Ended in the next), so no press is ever lost. Headless runs inject touches, which
// arrive in the next frame.
#include "engine/core/Math.h"
#include "engine/input/Touch.h"
#include "engine/render/KeyCode.h"

#include <string>
#include <vector>

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);   // index < touchCount(); the first touch is the oldest finger

    static bool GetMouseButton(int button);       // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);   // this frame
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();                  // window pixels, y down

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // UTF-8 text typed this frame.
    static const std::string& inputString();

    // Scripted input for headless runs: queued, seen from the next frame on.
    static void InjectTouch(TouchPhase phase, Vec2 screenPosition, int fingerId = 0);
    static void InjectKey(KeyCode key, bool down);
    static void InjectText(const std::string& utf8);
    // The screen point of a world point through the main camera (the replay driver's touches).
    static Vec2 WorldToScreen(Vec3 world);

    // --- for the input system (event sources and the per-frame step)
    static void QueueMouseButton(int button, bool down, Vec2 position);
    static void QueueMouseMove(Vec2 position);
    static void QueueFinger(long long sdlFingerId, TouchPhase phase, Vec2 position);
    static void QueueKey(KeyCode key, bool down);
    static void QueueText(const std::string& utf8);
    // Advances one frame: applies queued events to touches, buttons and keys.
    static void Update();
    static bool HasPendingEvents();
    static bool AnyTouchHeld();
    static void Reset();
};
