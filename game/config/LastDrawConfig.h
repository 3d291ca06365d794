#pragma once
// The last line of a level of the shared code base; the game-flow manager holds one and never fills it.
#include "engine/core/Math.h"

struct LastDrawConfig {
    bool ok = false;
    int levelId = 0;
    Vec2 start;
    Vec2 end;
};
