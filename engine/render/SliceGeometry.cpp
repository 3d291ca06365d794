/*
 * Cuts a rectangle into textured quads, writes them to the caller's array and returns how many
 * were written. The three functions keep no state and depend only on their arguments. Each can
 * return 0, and the array is then left untouched. A quad pairs a position rectangle with the part
 * of the sprite shown in it.
 */
#include "engine/render/SliceGeometry.h"

#include <algorithm>

int SliceGeometry::Sliced(Vec2 min, Vec2 max, Vec2 px, const float border[4], float unitsPerPixel, bool fillCenter,
                          UVQuad out[9]) {
    float w = max.x - min.x, h = max.y - min.y;
    if (px.x <= 0 || px.y <= 0 || w <= 0 || h <= 0) return 0;
    float l = border[0] * unitsPerPixel, b = border[1] * unitsPerPixel;
    float r = border[2] * unitsPerPixel, t = border[3] * unitsPerPixel;
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5; the middle
    // column then has no width and is skipped below.
    if (l + r > w && l + r > 0) { float k = w / (l + r); l *= k; r *= k; }
    if (b + t > h && b + t > 0) { float k = h / (b + t); b *= k; t *= k; }
    const float xs[4] = {min.x, min.x + l, max.x - r, max.x};
    const float ys[4] = {min.y, min.y + b, max.y - t, max.y};
    // Sprite coordinates use the unshrunk borders, so a squeezed corner still shows its whole
    // picture.
    const float us[4] = {0, border[0] / px.x, 1 - border[2] / px.x, 1};
    const float vs[4] = {0, border[1] / px.y, 1 - border[3] / px.y, 1};
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            if (xs[col + 1] - xs[col] <= 1e-6f || ys[row + 1] - ys[row] <= 1e-6f) continue;
            out[n++] = {{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}};
        }
    return n;
}

int SliceGeometry::Filled(Vec2 min, Vec2 max, float amount, bool vertical, int origin, UVQuad out[1]) {
    amount = Clamp01(amount);
    if (amount <= 0) return 0;
    UVQuad q{min, max, {0, 0}, {1, 1}};
    if (!vertical) {
        // An amount of 0.25 over a width of 8 keeps 2 units and a quarter of the picture, which is
        // cut and not squeezed.
        float cut = (max.x - min.x) * amount;
        if (origin == 0) { q.max.x = min.x + cut; q.uvMax.x = amount; }
        else { q.min.x = max.x - cut; q.uvMin.x = 1 - amount; }
    } else {
        float cut = (max.y - min.y) * amount;
        if (origin == 0) { q.max.y = min.y + cut; q.uvMax.y = amount; }
        else { q.min.y = max.y - cut; q.uvMin.y = 1 - amount; }
    }
    out[0] = q;
    return 1;
}

int SliceGeometry::Tiled(Vec2 min, Vec2 max, Vec2 tile, UVQuad* out, int maxQuads) {
    if (tile.x <= 1e-6f || tile.y <= 1e-6f) return 0;
    int n = 0;
    // The small margin keeps rounding in the repeated addition from leaving a sliver of a tile at
    // the far edge. Width 2.5 with tiles of 1 gives three columns, the last with uvMax.x = 0.5.
    for (float y = min.y; y < max.y - 1e-6f && n < maxQuads; y += tile.y)
        for (float x = min.x; x < max.x - 1e-6f && n < maxQuads; x += tile.x) {
            float x1 = std::min(x + tile.x, max.x), y1 = std::min(y + tile.y, max.y);
            out[n++] = {{x, y}, {x1, y1}, {0, 0}, {(x1 - x) / tile.x, (y1 - y) / tile.y}};
        }
    return n;
}
