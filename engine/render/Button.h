#pragma once
// A button: onClick runs when a press goes down and comes up inside the same interactable button
// (a drag that a scroll view takes over is not a click).
#include "engine/core/UIEvent.h"
#include "engine/render/Selectable.h"

class Button : public Selectable, public IPointerClickHandler {
public:
    static void Reflect(TypeInfo& t);

    UIEvent onClick;

    void OnPointerClick(PointerEventData& e) override;
};
