#pragma once
// Base of the drawn UI elements (Image, Text): a tint colour and whether it catches the pointer.
#include "engine/core/Component.h"
#include "engine/core/IFadeable.h"
#include "engine/core/Math.h"

class RenderFrame;
class RectTransform;
class TypeInfo;

class Graphic : public Component, public IFadeable {
public:
    static void Reflect(TypeInfo& t);

    Color color = Color::White();
    bool raycastTarget = true;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    RectTransform* rectTransform() const;

    // Draws in node space (the frame carries the node → pixel transform and the inherited alpha).
    virtual void Render(RenderFrame& frame) = 0;
    // A selectable's tint over `color` (pressed, disabled).
    Color tint = Color::White();
};
