#pragma once
// One finger on the screen (the mouse is finger 0 while a button is held).
#include "engine/core/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;        // window pixels, y down
    Vec2 deltaPosition;   // since the last frame
    TouchPhase phase = TouchPhase::Began;
};
