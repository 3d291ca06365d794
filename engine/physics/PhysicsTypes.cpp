/*
 * Ties the physics component classes to the names by which prefab and scene files refer to them.
 * The names are separate strings, so renaming a class does not change the name it is registered
 * under.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Rigidbody3D.h"
#include "engine/resources/Reflection.h"

void RegisterPhysicsTypes() {
    Reflection::Register<CircleCollider2D>("CircleCollider2D");
    Reflection::Register<BoxCollider2D>("BoxCollider2D");
    Reflection::Register<PolygonCollider2D>("PolygonCollider2D");
    Reflection::Register<EdgeCollider2D>("EdgeCollider2D");
    Reflection::Register<Rigidbody2D>("Rigidbody2D");
    Reflection::Register<Rigidbody3D>("Rigidbody3D");
}
