#pragma once
// Sends pointer presses to the topmost UI raycast target, turns press + release on the same
// widget into a click, hands a moving press to a drag handler once it passed the drag threshold
// (cancelling the press, so a scroll drag never clicks the button under it), and routes keyboard
// text to the selected input field. The input system runs it every frame after Input::Update.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ISelectHandler;

class EventSystem {
public:
    static inline float pixelDragThreshold = 10;   // window pixels

    static void Process();
    // Whether the finger (−1: the mouse) is over a UI raycast target.
    static bool IsPointerOverUI(int fingerId = -1);
    static bool IsPointerOverUIAt(Vec2 screen);
    static Component* currentSelected();
    static void SetSelected(Component* selected);
    static void Reset();
};
