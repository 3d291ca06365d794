#pragma once
// Keeps its node at a fixed offset from `target` once started (a camera that follows).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class TypeInfo;

class CameraFlow : public Component {
public:
    static void Reflect(TypeInfo& t);

    Ref<Node> target;
    Vec3 offset{};
    bool flowed = false;

    void StartFlow();
    void StopFlow() { flowed = false; }

protected:
    void LateUpdate() override;
};
