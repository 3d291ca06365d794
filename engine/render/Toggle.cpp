/*
 * Keeps an on/off flag and the enabled state of one graphic in step; loading sets only the flag,
 * and Start then applies it to the graphic without telling the listeners.
 */
#include "engine/render/Toggle.h"

#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

void Toggle::Reflect(TypeInfo& t) {
    Selectable::Reflect(t);
    t.Field("graphic", &Toggle::graphic).Field("isOn", [](Component* c, const Json& j, LoadContext& ctx) {
        bool on = true;
        if (!FieldCodec<bool>::Read(on, j, ctx)) return false;
        static_cast<Toggle*>(c)->isOn_ = on;
        return true;
    });
}

void Toggle::Start() { SetIsOnWithoutNotify(isOn_); }

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    if (Graphic* g = graphic.Get()) g->SetEnabled(on);
}

void Toggle::SetIsOn(bool on) {
    bool changed = on != isOn_;
    // Flag and graphic change before the listeners run, so one that reads isOn sees the new value.
    SetIsOnWithoutNotify(on);
    if (changed) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}
