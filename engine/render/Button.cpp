/*
 * Turns a pointer click into onClick, checking the button's state at the moment the click arrives.
 */
#include "engine/render/Button.h"

#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

void Button::Reflect(TypeInfo& t) {
    Selectable::Reflect(t);
    t.Field("onClick", &Button::onClick);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}
