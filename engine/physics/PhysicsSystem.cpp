/*
 * Keeps a Box2D world matched to the registered colliders and rigidbodies, steps it and answers
 * queries from it. Sync pushes node and field changes into Box2D by comparing them with values
 * remembered from the last sync. AfterStep writes simulated motion back to the nodes and refreshes
 * those values, so that it is not mistaken for an outside change. Fixtures carry their Collider2D
 * pointer, which leads query results back to components. Components hold raw Box2D pointers, which
 * must be dropped before Box2D frees what they point to.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kRadToDeg = 180.f / kPi;
constexpr float kDegToRad = kPi / 180.f;
// Solver passes per step: more make contacts stiffer and cost more time.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Casts farther than this are clipped: the whole world is a few units wide.
constexpr float kMaxCastDistance = 1e4f;

b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
Vec2 V(b2Vec2 v) { return {v.x, v.y}; }

// SyncCollider stores this pointer in each fixture it creates. A body's user data holds a
// Rigidbody2D instead, so the two must not be mixed up.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The range check comes before the shift because shifting a 32-bit value by 32 or more is
// undefined. Layer 3 with mask 8 matches: 8 >> 3 is 1.
bool InMask(const Collider2D* c, uint32_t mask) {
    int layer = c->GetNode()->layer;
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// Box2D keeps 16 category bits; layers above share the top one (the simulation collides
// every layer with every other anyway, and queries filter on the node's layer itself).
uint16 CategoryBits(int layer) { return layer >= 0 && layer < 16 ? static_cast<uint16>(1u << layer) : 0x8000; }

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// Columns are the rotated axes, (cos, sin) and (-sin, cos). A Box2D transform has no scale, so a
// node's scale has to go into the shape points instead.
Affine2D ToAffine(const b2Transform& xf) {
    return {xf.q.c, xf.q.s, -xf.q.s, xf.q.c, xf.p.x, xf.p.y, 0};
}

// The tolerance absorbs rounding when a body and its collider's node move together; an exact
// comparison would rebuild fixtures for noise.
bool Near(const Affine2D& x, const Affine2D& y) {
    constexpr float e = 1e-5f;
    return std::fabs(x.a - y.a) < e && std::fabs(x.b - y.b) < e && std::fabs(x.c - y.c) < e &&
           std::fabs(x.d - y.d) < e && std::fabs(x.tx - y.tx) < e && std::fabs(x.ty - y.ty) < e;
}

class FixtureCollector : public b2QueryCallback {
public:
    std::vector<b2Fixture*> found;
    // Returning true keeps the query going; false would stop it at the first fixture.
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

// Fixtures whose boxes touch `box`, on the mask's layers, once each, in hierarchy order.
std::vector<b2Fixture*> Candidates(b2World& world, const b2AABB& box, uint32_t mask) {
    FixtureCollector q;
    // Box2D tests its enlarged tree boxes here, so the result may hold fixtures that do not touch
    // the area. Callers must run an exact test afterwards.
    world.QueryAABB(&q, box);
    auto& f = q.found;
    // Sorting by address only puts repeats side by side for unique; callers order the colliders by
    // hierarchy themselves.
    std::sort(f.begin(), f.end());
    f.erase(std::unique(f.begin(), f.end()), f.end());   // a chain reports once per child
    std::erase_if(f, [&](b2Fixture* x) { return !InMask(ColliderOf(x), mask); });
    return f;
}

// Distance between a point and a fixture child's core shape (a circle's centre; 0 inside a polygon).
b2DistanceOutput CoreDistance(const b2Fixture* f, int child, Vec2 point) {
    b2CircleShape dot;
    dot.m_radius = 0;
    b2DistanceInput in;
    in.proxyA.Set(f->GetShape(), child);
    in.proxyB.Set(&dot, 0);
    in.transformA = f->GetBody()->GetTransform();
    in.transformB.Set(B(point), 0);
    // Radii are left out so that callers can add the ones they want: CircleRadius for circles,
    // nothing for the thin skin of polygons and edges.
    in.useRadii = false;
    b2SimplexCache cache;
    // Box2D reads the cache as a starting guess, so its count must be zero on a first call.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out;
}

// Polygons and edges also have a non-zero m_radius, Box2D's skin; returning 0 for them measures
// from the true outline.
float CircleRadius(const b2Fixture* f) {
    return f->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0.f;
}
}  // namespace

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {}

// The world itself goes after this body, when world_ is destroyed, and takes all bodies and
// fixtures with it. Clearing registered_ makes a later Unregister on a surviving component return
// at once instead of touching freed memory.
PhysicsSystem::~PhysicsSystem() {
    // Whatever is still registered stays alive without us: forget every Box2D pointer first.
    for (Collider2D* c : colliders_) {
        if (!c) continue;
        c->registered_ = false;
        c->fixtures_.clear();
        c->body_ = c->ownBody_ = nullptr;
        c->rigidbody_ = nullptr;
        c->built_ = false;
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->registered_ = false;
        rb->body_ = nullptr;
    }
}

Vec2 PhysicsSystem::GetGravity() const { return V(world_->GetGravity()); }
void PhysicsSystem::SetGravity(Vec2 gravity) { world_->SetGravity(B(gravity)); }

// ---- registration

void PhysicsSystem::Register(Collider2D* c) {
    if (c->registered_) return;
    c->registered_ = true;
    // Forces a full build at the next sync, even if no field changed while the collider was out of
    // the world.
    c->built_ = false;
    c->syncedVersion_ = 0;
    c->registryIndex_ = colliders_.size();
    colliders_.push_back(c);
}

// Fixtures go before the body pointers are cleared, since DestroyFixtures needs body_ to remove
// them and rigidbody_ to mark its mass stale.
void PhysicsSystem::Unregister(Collider2D* c) {
    if (!c->registered_) return;
    DestroyFixtures(*c);
    DestroyOwnBody(*c);
    c->body_ = nullptr;
    c->rigidbody_ = nullptr;
    c->registered_ = false;
    colliders_[c->registryIndex_] = nullptr;
    // Compaction waits until holes exceed half the list: with 4 entries the first two removals
    // only leave nulls, and the third closes the gaps.
    if (++colliderHoles_ <= colliders_.size() / 2) return;
    std::erase(colliders_, nullptr);
    // Erasing shifts the entries, so each stored index must be renumbered or a later Unregister
    // would clear someone else's slot.
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->registryIndex_ = i;
    colliderHoles_ = 0;
}

void PhysicsSystem::Register(Rigidbody2D* rb) {
    if (rb->registered_) return;
    rb->registered_ = true;
    bodies_.push_back(rb);
    // The new epoch makes every collider search for its body again, even one whose node has not
    // moved.
    ++bodyEpoch_;
}

void PhysicsSystem::Unregister(Rigidbody2D* rb) {
    if (!rb->registered_) return;
    // Its colliders fall back to static bodies of their own at the next sync.
    for (Collider2D* c : colliders_) {
        if (!c || c->rigidbody_ != rb) continue;
        // Must come before DestroyBody, which frees the body's fixtures and would leave the
        // colliders with dangling pointers.
        DestroyFixtures(*c);
        c->rigidbody_ = nullptr;
        c->body_ = nullptr;
    }
    if (rb->body_) {
        // Kept in the field so that a body registered again starts with the velocity it had;
        // SyncBody passes it to the new b2Body.
        rb->velocity = V(rb->body_->GetLinearVelocity());
        world_->DestroyBody(rb->body_);
    }
    rb->body_ = nullptr;
    rb->registered_ = false;
    std::erase(bodies_, rb);
    ++bodyEpoch_;
}

// Call this while body_ and rigidbody_ still name the old owner: the fixtures are removed from
// that body, and its mass has to be worked out again without them.
void PhysicsSystem::DestroyFixtures(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    if (!c.fixtures_.empty() && c.rigidbody_) c.rigidbody_->massDirty_ = true;
    c.fixtures_.clear();
    c.built_ = false;
}

void PhysicsSystem::DestroyOwnBody(Collider2D& c) {
    if (!c.ownBody_) return;
    // When the fixtures sit on this private body they are released first, because destroying the
    // body would free them too.
    if (c.body_ == c.ownBody_) {
        DestroyFixtures(c);
        c.body_ = nullptr;
    }
    world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
}

// ---- keeping the world in step with the nodes

void PhysicsSystem::Sync() {
    // Bodies come first because SyncCollider attaches fixtures to rigidbody_->body_, which must
    // exist by then. Mass comes last because rebuilt fixtures mark it stale, so one pass covers
    // all of a body's colliders.
    for (Rigidbody2D* rb : bodies_) SyncBody(*rb);
    for (Collider2D* c : colliders_)
        if (c) SyncCollider(*c);
    for (Rigidbody2D* rb : bodies_)
        if (rb->massDirty_) ApplyMass(*rb);
}

// Creates the b2Body on first sight, and afterwards pushes only the fields that differ from their
// applied copies. Comparing with the copies rather than with Box2D tells a value set from outside
// from one the simulation produced.
void PhysicsSystem::SyncBody(Rigidbody2D& rb) {
    Node* n = rb.GetNode();
    Vec2 position = n->GetPosition().xy();
    float angle = n->GetRotation() * kDegToRad;
    if (!rb.body_) {
        b2BodyDef def;
        def.type = ToB2(rb.bodyType);
        def.position = B(position);
        def.angle = angle;
        def.gravityScale = rb.gravityScale;
        def.linearVelocity = B(rb.velocity);
        def.enabled = rb.simulated;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        rb.body_ = world_->CreateBody(&def);
        rb.appliedType_ = rb.bodyType;
        rb.appliedGravityScale_ = rb.gravityScale;
        rb.appliedVelocity_ = rb.velocity;
        rb.appliedSimulated_ = rb.simulated;
        // The body was created at the node's current place, so this version counts as already
        // applied.
        rb.syncedVersion_ = n->TransformVersion();
        rb.massDirty_ = true;
        return;
    }
    b2Body* body = rb.body_;
    if (rb.bodyType != rb.appliedType_) {
        body->SetType(ToB2(rb.bodyType));
        rb.appliedType_ = rb.bodyType;
        // Box2D recomputes mass from the fixtures when the type changes, so the mass field has to
        // be applied again.
        rb.massDirty_ = true;
    }
    if (rb.gravityScale != rb.appliedGravityScale_) {
        body->SetGravityScale(rb.gravityScale);
        rb.appliedGravityScale_ = rb.gravityScale;
        // A sleeping body is not integrated and would ignore the new gravity until something else
        // woke it.
        body->SetAwake(true);
    }
    if (rb.simulated != rb.appliedSimulated_) {
        body->SetEnabled(rb.simulated);
        rb.appliedSimulated_ = rb.simulated;
    }
    if (rb.mass != rb.appliedMass_) rb.massDirty_ = true;
    // AfterStep sets both values to the simulated velocity, so a difference here means that the
    // field was written since.
    if (rb.velocity != rb.appliedVelocity_) {
        body->SetLinearVelocity(B(rb.velocity));
        rb.appliedVelocity_ = rb.velocity;
        body->SetAwake(true);
    }
    uint64_t version = n->TransformVersion();
    if (version != rb.syncedVersion_) {
        // Someone moved the node: the body jumps there.
        body->SetTransform(B(position), angle);
        body->SetAwake(true);
        rb.syncedVersion_ = version;
    }
}

// Works in three stages: find the carrying rigidbody, choose the b2Body to sit on, then rebuild
// the fixtures if anything that shapes them changed.
void PhysicsSystem::SyncCollider(Collider2D& c) {
    Node* n = c.GetNode();
    uint64_t version = n->TransformVersion();
    bool moved = version != c.syncedVersion_;
    // The walk up the ancestors is needed only if the node's transform version changed or a body
    // joined or left. The first registered body found wins, starting with the node itself.
    if (moved || c.syncedEpoch_ != bodyEpoch_) {
        Rigidbody2D* rb = nullptr;
        for (Node* p = n; p && !rb; p = p->Parent())
            for (Rigidbody2D* candidate : p->GetComponents<Rigidbody2D>())
                if (candidate->registered_) { rb = candidate; break; }
        if (rb != c.rigidbody_) {
            // Done before rigidbody_ changes, so that the old body is the one whose mass is marked
            // stale.
            if (c.body_) DestroyFixtures(c);
            c.rigidbody_ = rb;
        }
        c.syncedEpoch_ = bodyEpoch_;
    }

    const Affine2D& world = n->LocalToWorld();
    b2Body* target = nullptr;
    if (c.rigidbody_) {
        // A collider that has gained a rigidbody no longer needs its private static body.
        DestroyOwnBody(c);
        target = c.rigidbody_->body_;
    } else {
        b2Vec2 position(world.tx, world.ty);
        float angle = world.RotationDegrees() * kDegToRad;
        if (!c.ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = position;
            def.angle = angle;
            c.ownBody_ = world_->CreateBody(&def);
        } else if (moved) {
            c.ownBody_->SetTransform(position, angle);
        }
        target = c.ownBody_;
    }
    c.syncedVersion_ = version;

    // Maps node space into body space. With an unrotated body at (3, 0) and an unscaled, unrotated
    // node at (5, 0), a node point (1, 0) becomes (3, 0) on the body. The node's scale stays in
    // this matrix, so rescaling changes it and leads to a rebuild.
    Affine2D toBody = ToAffine(target->GetTransform()).Inverse() * world;
    // Motion shared by body and node leaves toBody unchanged, so a collider carried by a moving
    // rigidbody keeps its fixtures.
    bool rebuild = !c.built_ || c.body_ != target || c.ShapeChanged() || c.offset != c.builtOffset_ ||
                   c.isTrigger != c.builtTrigger_ || n->layer != c.builtLayer_ || !Near(toBody, c.builtToBody_);
    if (!rebuild) return;

    if (c.body_) DestroyFixtures(c);
    Collider2D::ShapeList shapes;
    c.BuildShapes(toBody, shapes);
    for (auto& shape : shapes) {
        b2FixtureDef def;
        def.shape = shape.get();
        // Equal density everywhere gives a mass spread by area; ApplyMass then scales the total to
        // the rigidbody's mass field.
        def.density = 1;
        def.isSensor = c.isTrigger;
        def.filter.categoryBits = CategoryBits(n->layer);
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        // Box2D clones the shape, so the local list may be freed when this method returns.
        c.fixtures_.push_back(target->CreateFixture(&def));
    }
    c.body_ = target;
    // Set even when BuildShapes gave nothing, so a degenerate collider is not tried again until
    // one of its inputs changes.
    c.built_ = true;
    c.builtToBody_ = toBody;
    c.builtOffset_ = c.offset;
    c.builtTrigger_ = c.isTrigger;
    c.builtLayer_ = n->layer;
    c.RememberShape();
    if (c.rigidbody_) c.rigidbody_->massDirty_ = true;
}

// Scales the mass data of the fixtures to the wanted total. If they weigh 2 and the field says 6,
// the inertia is multiplied by 3 and the centre stays.
void PhysicsSystem::ApplyMass(Rigidbody2D& rb) {
    rb.massDirty_ = false;
    rb.appliedMass_ = rb.mass;
    b2Body* body = rb.body_;
    // The flag is already cleared for other types; SyncBody raises it again when the type changes
    // to dynamic.
    if (!body || body->GetType() != b2_dynamicBody) return;
    // Shapes give the centre and the spread of the mass; the field gives the amount.
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    // The floor keeps the mass positive, since Box2D replaces a mass of zero or less with 1.
    float m = std::max(rb.mass, 1e-4f);
    if (md.mass > 0) {
        md.I *= m / md.mass;
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = m;
    body->SetMassData(&md);
}

// ---- stepping

void PhysicsSystem::FixedStep(float dt) {
    if (dt <= 0) return;
    Sync();
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body || !body->IsEnabled()) {
            // Requests made while the body is disabled are dropped, so they do not pile up and
            // fire when it is enabled again.
            rb->pendingAcceleration_ = rb->pendingVelocityChange_ = {};
            continue;
        }
        if (body->GetType() == b2_dynamicBody) {
            // Multiplying by mass cancels Box2D's division by it. With mass 2, an acceleration of
            // 5 becomes force 10 and a velocity change of 3 becomes impulse 6, so the result does
            // not depend on the mass.
            float m = body->GetMass();
            if (rb->pendingAcceleration_ != Vec2{}) body->ApplyForceToCenter(B(rb->pendingAcceleration_ * m), true);
            if (rb->pendingVelocityChange_ != Vec2{})
                body->ApplyLinearImpulseToCenter(B(rb->pendingVelocityChange_ * m), true);
        }
        rb->pendingAcceleration_ = rb->pendingVelocityChange_ = {};
        if (rb->moveTarget_) {
            if (body->GetType() == b2_staticBody) {
                // Static bodies ignore velocity, so they are placed directly.
                body->SetTransform(B(*rb->moveTarget_), body->GetAngle());
            } else {
                // Sweep there within this step so that contacts on the way are seen.
                rb->velocityBeforeMove_ = V(body->GetLinearVelocity());
                // The speed covers the gap in exactly one step: from x = 1 to 1.5 with dt = 0.02
                // it is 25 units per second.
                body->SetLinearVelocity(B((*rb->moveTarget_ - V(body->GetPosition())) / dt));
                body->SetAwake(true);
            }
        }
    }
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    for (Rigidbody2D* rb : bodies_) AfterStep(*rb);
}

void PhysicsSystem::AfterStep(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body || !body->IsEnabled()) {
        rb.moveTarget_.reset();
        return;
    }
    bool moved = false;
    if (rb.moveTarget_) {
        // Lands exactly on the target, even if contacts or Box2D's limit on movement per step kept
        // the sweep short. The sweep speed is then replaced by the earlier velocity.
        body->SetTransform(B(*rb.moveTarget_), body->GetAngle());
        if (body->GetType() != b2_staticBody) body->SetLinearVelocity(B(rb.velocityBeforeMove_));
        rb.moveTarget_.reset();
        moved = true;
    }
    if (body->GetType() == b2_staticBody && !moved) return;
    // A sleeping body has not been moved by the solver, so its node is left alone.
    if (!body->IsAwake() && !moved) return;

    Node* n = rb.GetNode();
    Vec3 was = n->GetPosition();
    Vec2 p = V(body->GetPosition());
    float degrees = body->GetAngle() * kRadToDeg;
    // Physics works in x and y only; the node keeps its own z.
    if (p.x != was.x || p.y != was.y) n->SetPosition({p.x, p.y, was.z});
    // Degrees go to radians and back, so a small tolerance keeps rounding from turning the node.
    if (std::fabs(degrees - n->GetRotation()) > 1e-5f) n->SetRotation(degrees);
    // Read after the writes above; otherwise the next sync would take them for an outside move and
    // reset the body's transform.
    rb.syncedVersion_ = n->TransformVersion();
    rb.velocity = rb.appliedVelocity_ = V(body->GetLinearVelocity());
}

// ---- queries

void PhysicsSystem::SortByHierarchy(std::vector<Collider2D*>& colliders) {
    if (colliders.size() < 2) return;
    struct Keyed {
        std::vector<int> path;
        Collider2D* c;
    };
    std::vector<Keyed> keyed;
    for (Collider2D* c : colliders) {
        Keyed k{{}, c};
        for (Node* n = c->GetNode(); n; n = n->Parent()) k.path.push_back(n->GetSiblingIndex());
        std::reverse(k.path.begin(), k.path.end());
        keyed.push_back(std::move(k));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) {
        return x.path != y.path ? x.path < y.path : x.c->order_ < y.c->order_;
    });
    for (size_t i = 0; i < keyed.size(); ++i) colliders[i] = keyed[i].c;
}

std::vector<Collider2D*> PhysicsSystem::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    Sync();
    b2AABB box;
    box.lowerBound = B(point - Vec2{1e-4f, 1e-4f});
    box.upperBound = B(point + Vec2{1e-4f, 1e-4f});
    std::vector<Collider2D*> out;
    for (b2Fixture* f : Candidates(*world_, box, layerMask))
        if (f->TestPoint(B(point))) out.push_back(ColliderOf(f));
    // A collider made of several fixtures can be found more than once; sorting by address lets
    // unique drop the repeats.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    SortByHierarchy(out);
    return out;
}

std::vector<Collider2D*> PhysicsSystem::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
    Sync();
    radius = std::max(radius, 0.f);
    b2AABB box;
    box.lowerBound = B(center - Vec2{radius, radius});
    box.upperBound = B(center + Vec2{radius, radius});
    std::vector<Collider2D*> out;
    for (b2Fixture* f : Candidates(*world_, box, layerMask)) {
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            // A circle fixture of radius 0.5 whose centre is 1.1 away touches a query circle of
            // radius 0.7, since 1.1 <= 1.2.
            if (CoreDistance(f, child, center).distance <= radius + CircleRadius(f)) {
                out.push_back(ColliderOf(f));
                break;
            }
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    SortByHierarchy(out);
    return out;
}

// Box2D's shape cast works on core shapes with a skin: a polygon or edge counts as inflated by
// b2_polygonRadius, a circle by nothing, and the cast stops a quarter slop early. So a circle of
// radius r cast against polygons uses r as is (hit within r of the outline, up to 0.0025 early),
// and against circles r + b2_polygonRadius, which gives the same behaviour.
// Measured here: casts of radius below b2_polygonRadius act as b2_polygonRadius on polygons.
RaycastHit2D PhysicsSystem::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask) {
    Sync();
    radius = std::max(radius, 0.f);
    Vec2 dir = direction.Normalized();
    // The negated test also catches NaN. With distance 0 only colliders touched at the origin can
    // be hit.
    if (!(distance > 0) || dir == Vec2{}) distance = 0;
    // Clipping must precede the multiplication: for a cast along x, dir.y is 0, and 0 times
    // infinity would make the end point NaN.
    distance = std::min(distance, kMaxCastDistance);
    Vec2 end = origin + dir * distance;
    // The extra margin covers the skin that the shape cast adds around shapes, so a near hit is
    // not lost in the box query.
    const float margin = radius + 2 * b2_polygonRadius;
    b2AABB box;
    box.lowerBound = B(Vec2{std::min(origin.x, end.x) - margin, std::min(origin.y, end.y) - margin});
    box.upperBound = B(Vec2{std::max(origin.x, end.x) + margin, std::max(origin.y, end.y) + margin});

    std::vector<b2Fixture*> fixtures = Candidates(*world_, box, layerMask);
    std::vector<Collider2D*> order;
    for (b2Fixture* f : fixtures) order.push_back(ColliderOf(f));
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    SortByHierarchy(order);

    RaycastHit2D best;
    // Starts above 1, the largest fraction accepted below, so the first hit always replaces it.
    float bestFraction = 2;
    for (Collider2D* c : order) {
        for (b2Fixture* f : c->fixtures_) {
            // A collider can have further fixtures outside the swept box; those are skipped.
            if (std::find(fixtures.begin(), fixtures.end(), f) == fixtures.end()) continue;
            float fixtureRadius = CircleRadius(f);
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                // Touching at the start: the shape cast is unreliable there, distance says it.
                b2DistanceOutput start = CoreDistance(f, child, origin);
                if (start.distance <= radius + fixtureRadius) {
                    if (bestFraction <= 0) continue;
                    bestFraction = 0;
                    best = {};
                    best.collider = c;
                    best.centroid = origin;
                    if (start.distance > 1e-6f) {
                        // For a circle fixture of radius 0.5 at (0, 0) and a cast of radius 0.4
                        // from (0.8, 0), the normal is (1, 0) and the point (0.5, 0).
                        Vec2 n = (origin - V(start.pointA)) / start.distance;
                        best.normal = n;
                        best.point = V(start.pointA) + n * fixtureRadius;
                    } else {
                        // With the origin on or inside the core shape there is no direction to
                        // measure, so the normal faces back along the cast.
                        best.normal = -dir;
                        best.point = origin;
                    }
                    continue;
                }
                if (distance <= 0) continue;
                b2CircleShape disc;
                disc.m_radius = radius + (f->GetType() == b2Shape::e_circle ? b2_polygonRadius : 0.f);
                b2ShapeCastInput in;
                in.proxyA.Set(f->GetShape(), child);
                in.proxyB.Set(&disc, 0);
                in.transformA = f->GetBody()->GetTransform();
                in.transformB.Set(B(origin), 0);
                in.translationB = B(dir * distance);
                b2ShapeCastOutput out;
                // Equal fractions are rejected, so on a tie the collider earlier in the hierarchy
                // stays.
                if (!b2ShapeCast(&out, &in) || out.lambda > 1 || out.lambda >= bestFraction) continue;
                bestFraction = out.lambda;
                best = {};
                best.collider = c;
                best.fraction = out.lambda;
                best.distance = out.lambda * distance;
                best.centroid = origin + dir * best.distance;
                best.normal = V(out.normal);
                // The contact lies one radius from the centre, against the normal. Radius 0.5 cast
                // along x at a wall at x = 5 stops with its centre near 4.5, giving a point near
                // 5.
                best.point = best.centroid - best.normal * radius;
            }
        }
    }
    return best;
}

RaycastHit2D PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    Vec2 dir = direction.Normalized();
    // A ray that starts inside a collider hits it at once (Box2D's rays ignore what they start in).
    if (Collider2D* inside = [&] {
            // This call also syncs the world, which the RayCast below relies on.
            auto at = OverlapPointAll(origin, layerMask);
            return at.empty() ? nullptr : at.front();
        }()) {
        RaycastHit2D hit;
        hit.collider = inside;
        hit.point = hit.centroid = origin;
        hit.normal = -dir;
        return hit;
    }
    if (!(distance > 0) || dir == Vec2{}) return {};
    distance = std::min(distance, kMaxCastDistance);

    class Closest : public b2RayCastCallback {
    public:
        uint32_t mask = 0;
        RaycastHit2D hit;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider2D* c = ColliderOf(f);
            if (!InMask(c, mask)) return -1;   // skip, keep looking
            hit.collider = c;
            hit.point = hit.centroid = V(point);
            hit.normal = V(normal);
            hit.fraction = fraction;
            // Box2D reports fixtures in no set order; returning the fraction shortens the ray, so
            // the last hit accepted is the nearest.
            return fraction;   // look only for nearer ones
        }
    } cb;
    cb.mask = layerMask;
    world_->RayCast(&cb, B(origin), B(origin + dir * distance));
    // The fraction is of the clipped length: 0.25 of a 10-unit ray is 2.5 units.
    cb.hit.distance = cb.hit.fraction * distance;
    return cb.hit;
}
