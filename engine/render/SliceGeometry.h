#pragma once
// Quads of a sprite drawn into a rectangle: 9-sliced by its borders, tiled, or cut by a fill amount.
// Coordinates are node space; sprite coordinates run 0..1 with y up.
#include "engine/core/Math.h"

struct UVQuad {
    Vec2 min, max;
    Vec2 uvMin{0, 0}, uvMax{1, 1};
};

class SliceGeometry {
public:
    // `spritePixels` is the sprite's size and `border` (left, bottom, right, top) its borders in
    // pixels; `unitsPerPixel` turns border pixels into node units. Borders wider than the rectangle
    // shrink in proportion. Returns the number of quads (empty ones are left out).
    static int Sliced(Vec2 min, Vec2 max, Vec2 spritePixels, const float border[4], float unitsPerPixel,
                      bool fillCenter, UVQuad out[9]);
    // Part of the rectangle along x (vertical: y) from the origin side (0: left/bottom, 1: right/top).
    static int Filled(Vec2 min, Vec2 max, float amount, bool vertical, int origin, UVQuad out[1]);
    // Whole tiles of `tile` size from the lower-left corner, the last ones cut; at most `maxQuads`.
    static int Tiled(Vec2 min, Vec2 max, Vec2 tile, UVQuad* out, int maxQuads);
};
