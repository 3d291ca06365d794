/*
 * Derives a graphic's tint from the press flag and the interactable checks. Pointer handlers only
 * change the flag; the colour follows at the next UpdateTint, which OnDisable runs itself.
 */
#include "engine/render/Selectable.h"

#include "engine/render/CanvasGroup.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

void Selectable::Reflect(TypeInfo& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Starts at the widget's own node, so a CanvasGroup beside it counts too; disabled groups
    // block nothing.
    for (Node* n = node(); n; n = n->Parent())
        for (auto& c : n->Components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->IsEnabled() && !g->interactable) return false;
    return true;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::OnDisable() {
    // Cleared before the tint is computed, or the graphic would keep pressedColor.
    pressed_ = false;
    UpdateTint();
}

void Selectable::UpdateTint() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();   // a graphic added after the button
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // Disabled wins over pressed: losing interactability mid-press shows disabledColor while
    // pressed_ stays true.
    g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}
