/*
 * Turns its node while rotated is set and copies the resulting angle to followTransform. Stop only
 * clears the flag, so a later Rotate goes on from the angle reached.
 */
#include "game/gameplay/RotateBall.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/resources/Reflection.h"

void RotateBall::Reflect(TypeInfo& t) {
    t.Field("rotationSpeed", &RotateBall::rotationSpeed).Field("followTransform", &RotateBall::followTransform);
}

void RotateBall::Rotate(Node* follow) {
    rotated = true;
    followTransform = follow;
}

void RotateBall::Update() {
    if (!rotated) return;
    Node* n = GetNode();
    n->SetLocalRotation(n->GetLocalRotation() + rotationSpeed * Time::deltaTime);
    if (Node* follow = followTransform.Get()) follow->SetLocalRotation(n->GetLocalRotation());
}
