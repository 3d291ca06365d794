#pragma once
// A mask for world renderers: sprites and lines whose maskInteraction is VisibleInsideMask draw only
// inside it, VisibleOutsideMask only outside. The mask's shape is its sprite's rectangle (or `size`
// without a sprite) at the node, or the node's rectangle on a UI node; an axis-aligned mask clips
// exactly, a rotated one by its bounds.
// A masked renderer uses the masks of its nearest ancestor that holds one (on itself or a child);
// with none there, every live mask.
#include "engine/render/Renderer.h"
#include "engine/resources/Sprite.h"

#include <memory>

class SpriteMask : public Component {
public:
    static void Reflect(TypeInfo& t);

    std::shared_ptr<Sprite> sprite;
    Vec2 size{1, 1};   // world size when there is no sprite
    // Kept for view files that set a sorting range; masks pick their renderers by hierarchy
    // (see above), so the range does not narrow which renderers a mask clips.
    bool isCustomRangeActive = false;
    int frontSortingOrder = 0;
    int backSortingOrder = 0;

    // World-space bounds of the mask's rectangle.
    bool GetBounds(Vec2& min, Vec2& max) const;
};
