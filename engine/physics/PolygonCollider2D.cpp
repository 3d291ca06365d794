/*
 * Turns a collider's outline into convex pieces for the physics body. Points are moved into body
 * space and near-duplicates dropped; what remains is handed to AddConvex whole if it is convex, or
 * cut into triangles by ear clipping if not. Fewer than three distinct points add no shape.
 */
#include "engine/physics/PolygonCollider2D.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include "engine/platform/Log.h"

#include <box2d/box2d.h>

namespace {
// Shoelace sum, positive when the points run counter-clockwise: (0,0), (1,0), (1,1), (0,1) gives
// 1, and the reverse order gives -1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

bool IsConvex(const std::vector<Vec2>& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        float turn = Vec2::Cross(b - a, c - b);
        if (std::fabs(turn) < 1e-9f) continue;
        int s = turn > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 && Vec2::Cross(a - c, p - c) >= 0;
}
}  // namespace

void PolygonCollider2D::BuildShapes(const Affine2D& toBody, ShapeList& out) const {
    std::vector<Vec2> p;
    for (Vec2 v : points) {
        Vec2 w = toBody.Apply(Vec3(v + offset)).xy();
        // Compared with the last point kept, not the last one read, so a run of tiny steps cannot
        // slip through.
        if (p.empty() || Vec2::Distance(p.back(), w) > b2_linearSlop) p.push_back(w);
    }
    while (p.size() > 1 && Vec2::Distance(p.front(), p.back()) <= b2_linearSlop) p.pop_back();
    if (p.size() < 3) return;
    if (IsConvex(p)) {
        AddConvex(p, out);
        return;
    }
    // A concave outline: clip ears off a counter-clockwise copy.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    while (p.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < p.size() && !clipped; ++i) {
            Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            // Depends on the counter-clockwise order set above; straight corners are passed over
            // too, since they span no area.
            if (Vec2::Cross(b - a, c - b) <= 0) continue;   // reflex corner
            bool empty = true;
            for (size_t j = 0; j < p.size() && empty; ++j) {
                Vec2 q = p[j];
                // Compared by value, so a repeated point lying on a corner does not block the ear.
                if (q == a || q == b || q == c) continue;
                empty = !InTriangle(q, a, b, c);
            }
            if (!empty) continue;
            AddConvex({a, b, c}, out);
            // Only the tip goes; a and c become neighbours.
            p.erase(p.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (!clipped) {   // self-crossing outline: keep what was cut so far
            Log::Warning("PolygonCollider2D: outline crosses itself on " + (GetNode() ? GetNode()->Path() : std::string()));
            return;
        }
    }
    AddConvex(p, out);
}
