#pragma once
#include "engine/physics/Collider2D.h"

// A circle; under a non-uniform scale its radius follows the larger axis.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    static void Reflect(TypeInfo& t);

protected:
    void BuildShapes(const Affine2D& toBody, ShapeList& out) const override;
    bool ShapeChanged() const override { return radius != builtRadius_; }
    void RememberShape() override { builtRadius_ = radius; }

private:
    float builtRadius_ = 0;
};
