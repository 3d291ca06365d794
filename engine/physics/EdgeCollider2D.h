#pragma once
#include "engine/physics/PointListCollider2D.h"

// An open polyline, one two-sided edge per segment. Edges have no inside, so point queries
// never find them; casts and circle overlaps do.
class EdgeCollider2D : public PointListCollider2D {
public:
    EdgeCollider2D() { points = {{-0.5f, 0}, {0.5f, 0}}; }

protected:
    void BuildShapes(const Affine2D& toBody, ShapeList& out) const override;
};
