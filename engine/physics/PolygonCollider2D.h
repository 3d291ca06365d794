#pragma once
#include "engine/physics/Collider2D.h"

#include <vector>

// A closed outline. Convex outlines of up to 8 points become one shape; longer or concave
// (simple) outlines are cut into triangles.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;
    static void Reflect(TypeInfo& t);

protected:
    void BuildShapes(const Affine2D& toBody, ShapeList& out) const override;
    bool ShapeChanged() const override { return points != builtPoints_; }
    void RememberShape() override { builtPoints_ = points; }

private:
    std::vector<Vec2> builtPoints_;
};
