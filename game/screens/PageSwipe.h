#pragma once
// A horizontal swipe over a page area: the page follows the finger while it drags, and the owner
// hears where the finger let go. A drag passes the event system's threshold before it starts, so
// a swipe that begins on a button never clicks it.
#include "engine/core/Component.h"
#include "engine/render/PointerHandlers.h"

#include <functional>

class PageSwipe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Canvas units the page has moved from its rest position (negative: to the left).
    std::function<void(float offset)> onDrag;
    std::function<void(float offset)> onRelease;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    float Offset(const PointerEventData& e) const;
};
