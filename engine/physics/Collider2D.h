#pragma once
// Base of the 2D colliders. A collider takes its node's layer and world transform (position,
// rotation, scale); it sits on the nearest enabled Rigidbody2D of its node or ancestors, or, without
// one, on a static body of its own. Disabling the component or the node removes it from the world.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

class b2Body;
class b2Fixture;
class b2Shape;
class Rigidbody2D;
class TypeInfo;

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;
    using ShapeList = std::vector<std::unique_ptr<b2Shape>>;

    Vec2 offset{};          // in the node's own units
    bool isTrigger = false; // a sensor: found by queries, pushes nothing

    // The body this collider moves with, or nullptr when it is static.
    Rigidbody2D* AttachedRigidbody() const;
    // Whether the point (world space) is inside the collider; edges have no inside.
    bool OverlapPoint(Vec2 point) const;
    // How many Box2D fixtures the collider has now (0 when it is not in the world).
    int ShapeCount() const { return static_cast<int>(fixtures_.size()); }

    static void Reflect(TypeInfo& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Appends this collider's shapes, with points mapped by `toBody` from the node's own space
    // into the space of the body it sits on.
    virtual void BuildShapes(const Affine2D& toBody, ShapeList& out) const = 0;
    // Whether the shape fields changed since RememberShape().
    virtual bool ShapeChanged() const = 0;
    virtual void RememberShape() = 0;
    // Adds a convex polygon (welded, hull-checked) or nothing when it is degenerate.
    static void AddConvex(std::vector<Vec2> points, ShapeList& out);

private:
    friend class PhysicsSystem;
    bool registered_ = false;
    size_t registryIndex_ = 0;     // its place in the physics system's list
    b2Body* body_ = nullptr;       // the body the fixtures are on (a rigidbody's or ownBody_)
    b2Body* ownBody_ = nullptr;    // private static body when no rigidbody carries the collider
    Rigidbody2D* rigidbody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    bool built_ = false;
    uint64_t syncedVersion_ = 0;
    uint64_t syncedEpoch_ = 0;
    Affine2D builtToBody_{};
    Vec2 builtOffset_{};
    bool builtTrigger_ = false;
    int builtLayer_ = -1;
    uint64_t order_ = 0;    // creation order, the tie-break of query results
};
