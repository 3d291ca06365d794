#pragma once
// The 2D physics world: one Box2D world stepped by the frame loop's fixed steps. Colliders and
// bodies register themselves while enabled; before every step and every query the world is
// brought up to date with their nodes (moved, rotated or rescaled nodes, changed fields).
// Reach it through Physics2D.
#include "engine/core/App.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

#include <cstdint>
#include <memory>
#include <vector>

class b2Body;
class b2World;
class Collider2D;
class Rigidbody2D;

class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void FixedStep(float dt) override;

    Vec2 GetGravity() const;
    void SetGravity(Vec2 gravity);

    // Brings every body and collider up to date with its node and its fields.
    void Sync();

    std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask);
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask);
    RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask);
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask);

    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    void Register(Rigidbody2D* body);
    void Unregister(Rigidbody2D* body);

private:
    void SyncBody(Rigidbody2D& rb);
    void SyncCollider(Collider2D& c);
    void ApplyMass(Rigidbody2D& rb);
    void DestroyFixtures(Collider2D& c);
    void DestroyOwnBody(Collider2D& c);
    void AfterStep(Rigidbody2D& rb);
    // Colliders in hierarchy order (scene roots, then children in sibling order), then creation order.
    static void SortByHierarchy(std::vector<Collider2D*>& colliders);

    std::unique_ptr<b2World> world_;
    // In registration order; an unregistered collider leaves a hole (null) until the holes are half
    // the list, so taking a big level down collider by collider stays linear.
    std::vector<Collider2D*> colliders_;
    size_t colliderHoles_ = 0;
    std::vector<Rigidbody2D*> bodies_;
    uint64_t bodyEpoch_ = 1;   // bumped when a body joins or leaves: colliders look for theirs again
};
