#pragma once
// Turns of the level editor's pieces.
#include "game/config/LevelConfig.h"

class WormHelper {
public:
    // The turn of a rotation step in degrees: Right 90, Down 180, Left 270, anything else 0.
    static float GetRotation(int type) {
        switch (type) {
            case RotationType_Right: return 90;
            case RotationType_Down: return 180;
            case RotationType_Left: return 270;
            default: return 0;
        }
    }
};
