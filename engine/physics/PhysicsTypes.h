#pragma once
// Registers the physics components (colliders, Rigidbody2D) for prefab and scene files.
void RegisterPhysicsTypes();
