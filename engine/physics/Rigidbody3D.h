#pragma once
// A body that falls and flies without colliding: a velocity integrated every physics step, with
// the world's gravity unless switched off, and forces added for one step. The game's 3D bodies
// only fall and move, so they need nothing more.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"   // ForceMode

class TypeInfo;

class Rigidbody3D : public Component {
public:
    static void Reflect(TypeInfo& t);
    static constexpr Vec3 kGravity{0, -9.81f, 0};

    float mass = 1;
    bool useGravity = true;
    Vec3 velocity{};

    // Force and Acceleration act over the next step; Impulse and VelocityChange at once. Mass
    // divides Force and Impulse only.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

protected:
    void FixedUpdate() override;

private:
    Vec3 acceleration_{};
};
