/*
 * Turns drag events into the horizontal distance from the press point and passes it to the
 * callbacks that are set.
 */
#include "game/screens/PageSwipe.h"

#include "engine/render/Canvas.h"
#include "engine/core/Node.h"

float PageSwipe::Offset(const PointerEventData& e) const {
    // Window pixels to canvas units through the nearest canvas's scale.
    const Canvas* canvas = node()->GetComponentInParent<Canvas>();
    // Without a usable scale, pixels pass unchanged; at scale 2, 100 pixels become 50 units.
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.f;
    return (e.position.x - e.pressPosition.x) / scale;
}

void PageSwipe::OnBeginDrag(PointerEventData& e) {
    if (onDrag) onDrag(Offset(e));
}

void PageSwipe::OnDrag(PointerEventData& e) {
    if (onDrag) onDrag(Offset(e));
}

void PageSwipe::OnEndDrag(PointerEventData& e) {
    if (onRelease) onRelease(Offset(e));
}
