/*
 * Builds one Box2D circle in body space and adds the radius to the reflected fields.
 */
#include "engine/physics/CircleCollider2D.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

void CircleCollider2D::BuildShapes(const Affine2D& toBody, ShapeList& out) const {
    Vec2 scale = toBody.Scale();
    // With radius -2 and a scale of (1, 3) the result is 6.
    float r = std::fabs(radius) * std::max(scale.x, scale.y);
    Vec3 centre = toBody.Apply(Vec3(offset));
    // A radius or centre that is not finite adds no shape.
    if (!std::isfinite(r) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return;
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_p.Set(centre.x, centre.y);
    shape->m_radius = r;
    out.push_back(std::move(shape));
}

void CircleCollider2D::Reflect(TypeInfo& t) {
    Collider2D::Reflect(t);
    t.Field("radius", &CircleCollider2D::radius);
}
