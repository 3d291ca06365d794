#pragma once
// Base of the interactive widgets: interactable (and every CanvasGroup above lets it), and a
// colour tint of its target graphic for the normal, pressed and disabled states.
#include "engine/render/Graphic.h"
#include "engine/render/PointerHandlers.h"

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static void Reflect(TypeInfo& t);

    bool interactable = true;
    Ref<Graphic> targetGraphic;   // default: the Graphic on the same node
    Color normalColor = Color::White();
    Color pressedColor = Color::Rgb255(200, 200, 200);
    Color disabledColor = Color::Rgb255(200, 200, 200, 128);

    // Interactable here and under every CanvasGroup above.
    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    // Applies the tint for the current state (the render system calls it before drawing).
    void UpdateTint();

protected:
    void Awake() override;
    void OnDisable() override;
    bool pressed_ = false;
};
