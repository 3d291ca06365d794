#pragma once
// A ball that turns about the screen axis once started; `followTransform` takes its turn.
#include "engine/core/Component.h"

class TypeInfo;

class RotateBall : public Component {
public:
    static void Reflect(TypeInfo& t);

    bool rotated = false;
    float rotationSpeed = 50;   // degrees a second
    Ref<Node> followTransform;

    void Rotate(Node* follow);
    void Stop() { rotated = false; }

protected:
    void Update() override;
};
