/*
 * Registers the body with the shared physics system while it is enabled and stores move targets
 * and pushes in fields that PhysicsSystem, as a friend, can pick up. The Box2D body is only read
 * here, never changed.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Node.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include <box2d/box2d.h>

Rigidbody2D::~Rigidbody2D() {
    if (registered_) Physics2D::System().Unregister(this);
}

void Rigidbody2D::OnEnable() { Physics2D::System().Register(this); }

void Rigidbody2D::OnDisable() {
    if (registered_) Physics2D::System().Unregister(this);
}

// A later call replaces the target, whereas pushes from AddForce add up.
void Rigidbody2D::MovePosition(Vec2 position) { moveTarget_ = position; }

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
    // A mass of zero or less counts as 1, which avoids dividing by zero. Force 10 on mass 2 adds
    // 5.
    float m = mass > 0 ? mass : 1;
    switch (mode) {
        case ForceMode::Force: pendingAcceleration_ += force / m; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: pendingVelocityChange_ += force / m; break;
        case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
    }
}

Vec2 Rigidbody2D::GetPosition() const {
    if (body_) return {body_->GetPosition().x, body_->GetPosition().y};
    return GetNode() ? GetNode()->GetPosition().xy() : Vec2{};
}

void Rigidbody2D::Reflect(TypeInfo& t) {
    t.Field("bodyType", &Rigidbody2D::bodyType)
     .Field("gravityScale", &Rigidbody2D::gravityScale)
     .Field("mass", &Rigidbody2D::mass)
     .Field("velocity", &Rigidbody2D::velocity)
     .Field("simulated", &Rigidbody2D::simulated);
}
