/*
 * Swaps the body's own gravity for an upward vector times a negative acceleration: a gravityScale
 * of 2 pulls at -19.62, and a negative one pushes the body up.
 */
#include "game/gameplay/CustomGravity.h"

#include "engine/physics/Rigidbody3D.h"
#include "engine/resources/Reflection.h"

void CustomGravity::Reflect(TypeInfo& t) { t.Field("gravityScale", &CustomGravity::gravityScale); }

void CustomGravity::OnEnable() {
    m_rb = GetComponent<Rigidbody3D>();
    if (Rigidbody3D* body = m_rb.Get()) body->useGravity = false;
}

void CustomGravity::FixedUpdate() {
    if (Rigidbody3D* body = m_rb.Get()) body->AddForce(Vec3{0, 1, 0} * (globalGravity * gravityScale), ForceMode::Acceleration);
}
