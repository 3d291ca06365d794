#pragma once
// A body that moves the colliders of its node and of its descendants. Dynamic bodies fall and
// are pushed; kinematic bodies move only by velocity and MovePosition; static bodies stay.
// Field changes take effect at the next physics step or query; after each step a moving body
// writes its position and rotation back to its node and its velocity back to `velocity`.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/Json.h"

#include <optional>

class b2Body;
class TypeInfo;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
// Force: newtons, over the step. Acceleration: ignores mass, over the step.
// Impulse: an instant push. VelocityChange: an instant push that ignores mass.
enum class ForceMode { Force = 0, Impulse = 1, Acceleration = 2, VelocityChange = 3 };
MIRELO_JSON_ENUM(RigidbodyType2D, {RigidbodyType2D::Dynamic, "Dynamic"}, {RigidbodyType2D::Kinematic, "Kinematic"},
                 {RigidbodyType2D::Static, "Static"})

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    float mass = 1;
    Vec2 velocity{};
    bool simulated = true;

    // Moves the body to `position` during the next physics step (sweeping, not teleporting).
    void MovePosition(Vec2 position);
    // Pushes a dynamic body at its centre of mass; kinematic and static bodies ignore it.
    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    // Where the body is in the world now (its node's position before it joined the world).
    Vec2 GetPosition() const;

    static void Reflect(TypeInfo& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    bool registered_ = false;
    b2Body* body_ = nullptr;
    uint64_t syncedVersion_ = 0;
    bool massDirty_ = true;
    // What was last handed to Box2D, so that field changes can be seen.
    RigidbodyType2D appliedType_ = RigidbodyType2D::Dynamic;
    float appliedGravityScale_ = 1;
    float appliedMass_ = 1;
    Vec2 appliedVelocity_{};
    bool appliedSimulated_ = true;
    std::optional<Vec2> moveTarget_;
    Vec2 velocityBeforeMove_{};
    Vec2 pendingAcceleration_{};
    Vec2 pendingVelocityChange_{};
};
