#pragma once
#include "engine/physics/Collider2D.h"

// An axis-aligned box in the node's space, centred on `offset`.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    static void Reflect(TypeInfo& t);

protected:
    void BuildShapes(const Affine2D& toBody, ShapeList& out) const override;
    bool ShapeChanged() const override { return size != builtSize_; }
    void RememberShape() override { builtSize_ = size; }

private:
    Vec2 builtSize_{};
};
