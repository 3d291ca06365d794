/*
 * Computes the world bounds of a mask by carrying a local rectangle through its node's transform,
 * and registers the mask's fields for reflection. A RectTransform on the node takes precedence
 * over the sprite and `size`.
 */
#include "engine/render/SpriteMask.h"

#include "engine/render/RectTransform.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include <algorithm>

void SpriteMask::Reflect(TypeInfo& t) {
    t.Field("sprite", &SpriteMask::sprite)
        .Field("size", &SpriteMask::size)
        .Field("isCustomRangeActive", &SpriteMask::isCustomRangeActive)
        .Field("frontSortingOrder", &SpriteMask::frontSortingOrder)
        .Field("backSortingOrder", &SpriteMask::backSortingOrder);
}

bool SpriteMask::GetBounds(Vec2& min, Vec2& max) const {
    Vec2 a, b;
    if (auto* rt = GetComponent<RectTransform>()) {
        // On a UI node the mask is the node's rectangle.
        UIRect r = rt->rect();
        a = {r.xMin(), r.yMin()};
        b = {r.xMax(), r.yMax()};
    } else {
        Vec2 s = sprite ? sprite->WorldSize() : size;
        Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
        // Puts the pivot at the node's origin: pivot 0.5 and size 2 give -1 to 1.
        a = {-pivot.x * s.x, -pivot.y * s.y};
        b = a + s;
    }
    // An empty rectangle returns before min and max are written.
    if (b.x - a.x <= 0 || b.y - a.y <= 0) return false;
    node()->LocalToWorld().RectBounds(a, b, min, max);
    return true;
}
