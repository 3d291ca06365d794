#pragma once
// The result of a cast: the first collider the moving shape touches. Read it right away; the
// collider pointer is not kept valid across frames.
#include "engine/core/Math.h"

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point{};      // contact point on the collider's surface
    Vec2 centroid{};   // centre of the cast shape when it touches (origin + direction * distance)
    Vec2 normal{};     // surface normal at the contact, pointing back towards the cast
    float distance = 0;
    float fraction = 0;   // distance / the cast's full distance
    explicit operator bool() const { return collider != nullptr; }
};
