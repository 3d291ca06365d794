#pragma once
// Base of the colliders whose shape is a list of points (polylines and outlines): the points as
// a file field, and the shapes rebuilt only when the points changed.
#include "engine/physics/Collider2D.h"

#include <vector>

class PointListCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;
    static void Reflect(TypeInfo& t);

protected:
    bool ShapeChanged() const override { return points != builtPoints_; }
    void RememberShape() override { builtPoints_ = points; }

private:
    std::vector<Vec2> builtPoints_;
};
