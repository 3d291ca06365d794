#pragma once
// Tints a sprite; views call UpdateColor from an animation or a control.
#include "engine/core/Component.h"

class SpriteRenderer;
class TypeInfo;

class StartEffect : public Component {
public:
    static void Reflect(TypeInfo& t);
    Ref<SpriteRenderer> renderer;
    void UpdateColor(float r, float g, float b, float a);
};
