/*
 * Holds what the collider types share: registration with the physics system, point queries, convex
 * outlines and common reflected fields. A shape given as points goes through AddConvex, which
 * welds them, takes their hull and splits it into polygons small enough for Box2D. The queries
 * return early when unregistered and otherwise call Sync before reading the body or fixtures.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace {
// Gives each collider a unique number in order of construction, starting at 1.
uint64_t g_colliderCounter = 0;

// Positive when the path from o over a to b turns counter-clockwise, zero when the points are
// collinear.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return Vec2::Cross(a - o, b - o); }

// Andrew's monotone chain; collinear points are dropped. Counter-clockwise.
std::vector<Vec2> ConvexHull(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    std::vector<Vec2> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    // The way back builds the upper chain; lower keeps it from popping points of the finished
    // lower chain.
    for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped.
    hull.resize(k - 1);
    return hull;
}

// Shoelace sum, positive for a counter-clockwise outline.
float Area(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

void AddPolygon(const std::vector<Vec2>& hull, Collider2D::ShapeList&);
}  // namespace

Collider2D::Collider2D() : order_(++g_colliderCounter) {}

Collider2D::~Collider2D() {
    if (registered_) Physics2D::System().Unregister(this);
}

void Collider2D::OnEnable() { Physics2D::System().Register(this); }

void Collider2D::OnDisable() {
    if (registered_) Physics2D::System().Unregister(this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    if (!registered_) return nullptr;
    Physics2D::System().Sync();
    return rigidbody_;
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    if (!registered_) return false;
    Physics2D::System().Sync();
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint({point.x, point.y})) return true;
    return false;
}

void Collider2D::AddConvex(std::vector<Vec2> points, ShapeList& out) {
    // Weld points closer than Box2D would keep apart, so it never sees a degenerate outline.
    const float weld = 0.5f * b2_linearSlop;
    std::vector<Vec2> kept;
    for (Vec2 p : points) {
        // One point that is not finite discards the whole outline.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        bool near = std::any_of(kept.begin(), kept.end(), [&](Vec2 q) { return (p - q).SqrLength() < weld * weld; });
        if (!near) kept.push_back(p);
    }
    std::vector<Vec2> hull = ConvexHull(std::move(kept));
    // A flat outline adds no shape: a box of width 0 welds to two points and stops here.
    if (hull.size() < 3 || Area(hull) <= b2_epsilon) return;
    // Box2D takes at most 8 vertices: fan a longer hull into pieces.
    const size_t n = hull.size();
    if (n <= b2_maxPolygonVertices) {
        AddPolygon(hull, out);
        return;
    }
    for (size_t i = 1; i + 1 < n;) {
        // Each piece is hull[0] plus up to 7 points and shares an edge with the next. With 12
        // points the pieces are 0, 1–7 and 0, 7–11.
        size_t j = std::min(i + b2_maxPolygonVertices - 2, n - 1);
        std::vector<Vec2> piece{hull[0]};
        piece.insert(piece.end(), hull.begin() + static_cast<long>(i), hull.begin() + static_cast<long>(j) + 1);
        AddPolygon(piece, out);
        i = j;
    }
}

namespace {
void AddPolygon(const std::vector<Vec2>& hull, Collider2D::ShapeList& out) {
    // Fixed size, so callers must pass no more than b2_maxPolygonVertices points.
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < hull.size(); ++i) v[i].Set(hull[i].x, hull[i].y);
    auto shape = std::make_unique<b2PolygonShape>();
    shape->Set(v, static_cast<int32>(hull.size()));
    out.push_back(std::move(shape));
}
}  // namespace

void Collider2D::Reflect(TypeInfo& t) {
    t.Field("offset", &Collider2D::offset)
     .Field("isTrigger", &Collider2D::isTrigger)
     .Field("enabled", [](Component* c, const Json& j, LoadContext& ctx) {
         bool on = true;
         // If the value cannot be read, the collider keeps its current enabled state.
         if (!FieldCodec<bool>::Read(on, j, ctx)) return false;
         c->SetEnabled(on);
         return true;
     });
}
