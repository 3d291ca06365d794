#pragma once
// Fades a UI subtree (alpha multiplies every graphic below) and turns its input off.
#include "engine/core/Component.h"
#include "engine/core/IFadeable.h"

class TypeInfo;

class CanvasGroup : public Component, public IFadeable {
public:
    static void Reflect(TypeInfo& t);

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};
