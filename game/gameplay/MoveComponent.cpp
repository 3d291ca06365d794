/*
 * Swings a rigid body along one axis between two ends around its start. Init fixes the body,
 * centre and speed; FixedUpdate then passes the present position through NextPosition, which may
 * flip the stored speed, so a call to it is not a pure query.
 */
#include "game/gameplay/MoveComponent.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Reflection.h"

void MoveComponent::Reflect(TypeInfo& t) {
    t.Field("moveType", &MoveComponent::moveType).Field("moveCount", &MoveComponent::moveCount).Field("gridSize", &MoveComponent::gridSize);
}

void MoveComponent::Init(MoveType m, int c, Vec2 size) {
    moveType = m;
    moveCount = c;
    gridSize = size;
    rb = GetComponent<Rigidbody2D>();
    startPos = GetNode()->GetPosition();
    moveSpeed = m == MoveType_LeftRight ? Vec3{2, 0, 0} : Vec3{0, 2, 0};
}

Vec3 MoveComponent::NextPosition(Vec3 at, float dt) {
    const bool horizontal = moveType == MoveType_LeftRight;
    // Travel to each side: 3 cells of size 2 give 3.
    const float half = (horizontal ? gridSize.x : gridSize.y) * moveCount / 2;
    const float centre = horizontal ? startPos.x : startPos.y;
    Vec3 next = at + moveSpeed * dt;
    float& v = horizontal ? next.x : next.y;
    float& speed = horizontal ? moveSpeed.x : moveSpeed.y;
    // The overshoot is folded back: past an end at 3, 3.04 becomes 2.96.
    if (v > centre + half) {
        v = 2 * (centre + half) - v;
        speed = -speed;
    } else if (v < centre - half) {
        v = 2 * (centre - half) - v;
        speed = -speed;
    }
    return next;
}

void MoveComponent::FixedUpdate() {
    Rigidbody2D* body = rb.Get();
    if (!body || moveType == MoveType_None) return;
    const Vec3 next = NextPosition(GetNode()->GetPosition(), Time::fixedDeltaTime);
    body->MovePosition(next.xy());
}
