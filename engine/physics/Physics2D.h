#pragma once
// The game's entry to 2D physics: the world's settings and its queries. Layer masks are bit sets
// of node layers (Layers::GetMask({"Forbidden"})). Query results are in hierarchy order and are
// meant to be read at once.
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

#include <cstdint>
#include <limits>
#include <vector>

class Collider2D;
class PhysicsSystem;

class Physics2D {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;

    // Creates the world if needed and adds it to the frame loop (fixed steps).
    static void Install();
    // The world, created on first use.
    static PhysicsSystem& System();
    // Takes the world out of the frame loop and destroys it with everything in it. Call it after
    // App::Shutdown(); colliders still alive stay out of the world until re-enabled.
    static void Reset();

    static Vec2 GetGravity();
    static void SetGravity(Vec2 gravity);   // default (0, -9.81)

    // Every collider that contains the point (edges contain nothing).
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = AllLayers);
    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = AllLayers);
    // Every collider that touches the circle.
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask = AllLayers);
    // The first collider a circle moving from `origin` along `direction` touches within `distance`.
    // A cast that starts touching a collider hits it at distance 0.
    static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction,
                                   float distance = std::numeric_limits<float>::infinity(),
                                   uint32_t layerMask = AllLayers);
    // The first collider a ray touches; a ray that starts inside a collider hits it at distance 0.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                uint32_t layerMask = AllLayers);
    // Brings the world up to date with moved nodes now (queries and steps do it by themselves).
    static void SyncTransforms();
};
