/*
 * Overlaps two pixel rectangles; ones that are apart or merely touch give zero width and height.
 */
#include "engine/render/RenderBackend.h"

#include <algorithm>

RectI RectI::Intersect(const RectI& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}
