/*
 * Moves the indicator along moveDir on every unstopped frame and folds it back at two x limits,
 * with the sign of moveSpeed carrying the direction to the next step. GetPercentIndex needs the
 * cell width that Start derives from the right limit.
 */
#include "game/gameplay/MireloMultiAnim.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/resources/Reflection.h"

#include <cmath>

void MireloMultiAnim::Reflect(TypeInfo& t) {
    t.Field("moveSpeed", &MireloMultiAnim::moveSpeed)
        .Field("indicator", &MireloMultiAnim::indicator)
        .Field("moveDir", &MireloMultiAnim::moveDir)
        .Field("rightHintPosX", &MireloMultiAnim::rightHintPosX)
        .Field("leftHintPosX", &MireloMultiAnim::leftHintPosX)
        .Field("stopped", &MireloMultiAnim::stopped);
}

void MireloMultiAnim::Update() {
    if (!stopped) Step(Time::deltaTime);
}

void MireloMultiAnim::Step(float dt) {
    Node* n = indicator.Get();
    if (!n) return;
    Vec3 p = n->GetLocalPosition();
    float x = p.x + moveDir.x * dt * moveSpeed;
    // The overshoot is mirrored: with a limit of 150, 153 becomes 147.
    if (x > rightHintPosX) {
        moveSpeed = -std::fabs(moveSpeed);
        x = 2 * rightHintPosX - x;
    } else if (x < leftHintPosX) {
        moveSpeed = std::fabs(moveSpeed);
        x = 2 * leftHintPosX - x;
    }
    p.y += moveDir.y * dt * moveSpeed;
    p.z += moveDir.z * dt * moveSpeed;
    p.x = x;
    n->SetLocalPosition(p);
}

int MireloMultiAnim::GetPercentIndex() const {
    const Node* n = indicator.Get();
    // With cell 60 (150 / 2.5), distances below 30 give 0, below 90 give 1.
    const float a = n ? std::fabs(n->GetLocalPosition().x) : 0;
    if (a < 0.5f * cell) return 0;
    if (a < 1.5f * cell) return 1;
    return 2;
}
