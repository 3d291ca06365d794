/*
 * Turns the box into four corners in body space for Collider2D::AddConvex and adds its size to the
 * reflected fields.
 */
#include "engine/physics/BoxCollider2D.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include <box2d/box2d.h>

#include <cmath>

void BoxCollider2D::BuildShapes(const Affine2D& toBody, ShapeList& out) const {
    // The absolute value makes a size of -2 the same as 2.
    Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    std::vector<Vec2> corners;
    for (Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
        corners.push_back(toBody.Apply(Vec3(offset + c)).xy());
    AddConvex(std::move(corners), out);
}

void BoxCollider2D::Reflect(TypeInfo& t) {
    Collider2D::Reflect(t);
    t.Field("size", &BoxCollider2D::size);
}
