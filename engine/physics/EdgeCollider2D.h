#pragma once
#include "engine/physics/Collider2D.h"

#include <vector>

// An open polyline, one two-sided edge per segment. Edges have no inside, so point queries
// never find them; casts and circle overlaps do.
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
    static void Reflect(TypeInfo& t);

protected:
    void BuildShapes(const Affine2D& toBody, ShapeList& out) const override;
    bool ShapeChanged() const override { return points != builtPoints_; }
    void RememberShape() override { builtPoints_ = points; }

private:
    std::vector<Vec2> builtPoints_;
};
