#pragma once
// A little house as a target; its picture follows the bathroom skin.
#include "engine/core/Component.h"

class SpriteRenderer;
class TTEvent;
class TypeInfo;

class House : public Component {
public:
    Ref<SpriteRenderer> renderer;

    static void Reflect(TypeInfo& t);
    void OnUpdateSkin(const TTEvent& e);

protected:
    void Start() override;
    void OnDestroy() override;
};
