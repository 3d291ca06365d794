#pragma once
// The bouncing indicator of a multiplier bar: `indicator` slides between the two limits and is
// reflected at each; GetPercentIndex tells which third of the bar it is over.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class TypeInfo;

class MireloMultiAnim : public Component {
public:
    static void Reflect(TypeInfo& t);

    float moveSpeed = 308;
    Ref<Node> indicator;
    Vec3 moveDir{1, 0, 0};
    float rightHintPosX = 150;
    float leftHintPosX = -150;
    bool stopped = false;
    float cell = 0;

    void Stop() { stopped = true; }
    // 0 near the middle, 1 beside it, 2 at the ends.
    int GetPercentIndex() const;
    // One frame of `dt` seconds.
    void Step(float dt);

protected:
    void Start() override { cell = rightHintPosX / 2.5f; }
    void Update() override;
};
