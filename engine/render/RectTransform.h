#pragma once
// The layout rectangle of a UI node, in canvas units (reference pixels, y up). The rectangle's
// anchors are fractions of the parent's rectangle; size = (anchorMax − anchorMin) × parent size +
// sizeDelta; the pivot sits at the anchors' reference point + anchoredPosition. The node's local
// position follows the layout; moving the node (a tween) moves anchoredPosition with it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class TypeInfo;

struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;   // x, y: the lower-left corner, relative to the pivot
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    Vec2 size() const { return {width, height}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Component {
public:
    static void Reflect(TypeInfo& t);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};

    // The rectangle in the node's own space (relative to the pivot).
    UIRect rect() const;
    Vec2 Size() const { return rect().size(); }
    // The parent's RectTransform, or null at a canvas root.
    RectTransform* ParentRect() const;
    // The parent's rectangle in its own space (the canvas for a canvas's children).
    UIRect ParentArea() const;

    void SetSizeDelta(Vec2 size);
    void SetAnchoredPosition(Vec2 position);
    // Size along one axis (0 = x, 1 = y) keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Fills the parent: anchors 0..1, sizeDelta 0, anchoredPosition 0.
    void StretchToParent();

    // Places the node where the layout says (called for whole canvases every frame, and after
    // the setters above). A node moved by other code since the last layout keeps that move.
    void ApplyLayout();

    // Node space → window pixels (y down) through the canvas, and back.
    Affine2D LocalToScreen() const;
    Vec2 ScreenCenter() const;
    // The four corners in window pixels: bottom-left, top-left, top-right, bottom-right.
    void GetScreenCorners(Vec2 out[4]) const;
    // Window-pixel bounding box of the rectangle.
    void GetScreenBounds(Vec2& min, Vec2& max) const;
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;

protected:
    void OnEnable() override { ApplyLayout(); }

private:
    Vec3 lastApplied_{};
    Vec2 lastAnchored_{};
    bool applied_ = false;
};
