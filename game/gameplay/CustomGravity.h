#pragma once
// Gravity of its own for a 3D body: the body's built-in gravity off, `globalGravity` × `gravityScale`
// added every physics step as an acceleration, whatever the body's mass.
#include "engine/core/Component.h"

class Rigidbody3D;
class TypeInfo;

class CustomGravity : public Component {
public:
    static void Reflect(TypeInfo& t);
    static inline float globalGravity = -9.81f;

    float gravityScale = 1;
    Ref<Rigidbody3D> m_rb;

protected:
    void OnEnable() override;
    void FixedUpdate() override;
};
