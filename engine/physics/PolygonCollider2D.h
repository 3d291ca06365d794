#pragma once
#include "engine/physics/PointListCollider2D.h"

// A closed outline. Convex outlines of up to 8 points become one shape; longer or concave
// (simple) outlines are cut into triangles.
class PolygonCollider2D : public PointListCollider2D {
protected:
    void BuildShapes(const Affine2D& toBody, ShapeList& out) const override;
};
