/*
 * Forwards the static physics calls to one PhysicsSystem, owned by the slot and created on first
 * use. A query or setting may therefore create the world, but the frame loop steps it only after
 * Install. Reset empties the slot, so a later call starts a new world with default gravity.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/App.h"
#include "engine/physics/PhysicsSystem.h"

#include <cmath>
#include <memory>

namespace {
std::unique_ptr<PhysicsSystem>& Slot() {
    static std::unique_ptr<PhysicsSystem> system;
    return system;
}
}  // namespace

void Physics2D::Install() { App::AddSystem(&System()); }

PhysicsSystem& Physics2D::System() {
    auto& s = Slot();
    if (!s) s = std::make_unique<PhysicsSystem>();
    return *s;
}

void Physics2D::Reset() {
    auto& s = Slot();
    if (!s) return;
    // The frame loop was given a plain pointer, so it must let go before the world is destroyed.
    App::RemoveSystem(s.get());
    s.reset();
}

Vec2 Physics2D::GetGravity() { return System().GetGravity(); }
void Physics2D::SetGravity(Vec2 gravity) { System().SetGravity(gravity); }

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    return System().OverlapPointAll(point, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    // The front is the first in hierarchy order.
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
    return System().OverlapCircleAll(center, radius, layerMask);
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask) {
    return System().CircleCast(origin, radius, direction, distance, layerMask);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    return System().Raycast(origin, direction, distance, layerMask);
}

void Physics2D::SyncTransforms() { System().Sync(); }
