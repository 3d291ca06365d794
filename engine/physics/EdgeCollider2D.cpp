/*
 * Turns each neighbouring pair of points into one Box2D edge, shifted by the offset in node units
 * before mapping into body space.
 */
#include "engine/physics/EdgeCollider2D.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include <box2d/box2d.h>

void EdgeCollider2D::BuildShapes(const Affine2D& toBody, ShapeList& out) const {
    // Comparing i + 1 keeps an empty list from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec2 a = toBody.Apply(Vec3(points[i] + offset)).xy();
        Vec2 b = toBody.Apply(Vec3(points[i + 1] + offset)).xy();
        // Box2D needs distinct end points; a zero-length segment adds nothing anyway.
        if (!std::isfinite(a.x + a.y + b.x + b.y) || Vec2::Distance(a, b) <= b2_linearSlop) continue;
        auto shape = std::make_unique<b2EdgeShape>();
        shape->SetTwoSided({a.x, a.y}, {b.x, b.y});
        out.push_back(std::move(shape));
    }
}
