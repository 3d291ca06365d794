/*
 * Integrates a simple 3D body once per fixed step: AddForce feeds either the velocity or a
 * one-step acceleration, and FixedUpdate turns both into movement of the node.
 */
#include "engine/physics/Rigidbody3D.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/resources/Reflection.h"

void Rigidbody3D::Reflect(TypeInfo& t) {
    t.Field("mass", &Rigidbody3D::mass).Field("useGravity", &Rigidbody3D::useGravity).Field("velocity", &Rigidbody3D::velocity);
}

void Rigidbody3D::AddForce(Vec3 force, ForceMode mode) {
    const float m = mass > 0 ? mass : 1;
    switch (mode) {
        case ForceMode::Force: acceleration_ += force * (1 / m); break;
        case ForceMode::Acceleration: acceleration_ += force; break;
        case ForceMode::Impulse: velocity += force * (1 / m); break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody3D::FixedUpdate() {
    const float dt = Time::fixedDeltaTime;
    Vec3 a = acceleration_;
    if (useGravity) a += kGravity;
    // Velocity changes before position uses it: from rest with a step of 0.02, gravity gives
    // -0.1962 and moves the node -0.003924.
    velocity += a * dt;
    acceleration_ = {};
    GetNode()->SetPosition(GetNode()->GetPosition() + velocity * dt);
}
