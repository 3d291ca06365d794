#pragma once
// A scroll view: dragging moves `content` inside `viewport` (its own rectangle by default), clamped
// or elastic at the edges, with optional inertia. normalizedPosition is 0..1 on each axis
// (x: 0 left edge, 1 right edge). The event system starts a drag only after the pointer moved past
// its threshold, so taps still reach buttons in the content; once the drag starts the button's press
// is cancelled.
#include "engine/render/PointerHandlers.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIValueEvent.h"

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    static void Reflect(TypeInfo& t);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    UIValueEvent<Vec2> onValueChanged;
    UIValueEvent<PointerEventData> onBeginDrag;
    UIValueEvent<PointerEventData> onEndDrag;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }
    // Still moving by inertia or springing back from an edge.
    bool IsMoving() const;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void LateUpdate() override;
    double SecondsUntilDue() const override;

private:
    RectTransform* ViewRect() const;
    // How far the content may move on each axis (content size − viewport size, never below 0).
    Vec2 ScrollRange() const;
    Vec2 Offset() const;   // content's edge beyond the viewport's allowed range (0 inside)
    bool dragging_ = false;
    Vec2 velocity_;
    Vec2 dragStartPointer_;
    Vec2 dragStartContent_;
    Vec2 prevContent_;
};
