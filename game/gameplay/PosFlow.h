#pragma once
// Keeps its node's local position at a fixed offset from `target`'s once Follow ran.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class TypeInfo;

class PosFlow : public Component {
public:
    static void Reflect(TypeInfo& t);

    Ref<Node> target;
    Vec3 offset{};
    bool follow = false;

    void Follow();

protected:
    void LateUpdate() override;
};
