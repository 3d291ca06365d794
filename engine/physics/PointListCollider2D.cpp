/*
 * Adds the point list to the reflected fields, after those of Collider2D.
 */
#include "engine/physics/PointListCollider2D.h"

#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

void PointListCollider2D::Reflect(TypeInfo& t) {
    Collider2D::Reflect(t);
    t.Field("points", &PointListCollider2D::points);
}
