/*
 * StartFlow stores target minus node as the offset and LateUpdate subtracts it again, so the node
 * keeps the gap it had at the start.
 */
#include "game/gameplay/CameraFlow.h"

#include "engine/core/Node.h"
#include "engine/resources/Reflection.h"

void CameraFlow::Reflect(TypeInfo& t) { t.Field("target", &CameraFlow::target); }

void CameraFlow::StartFlow() {
    if (Node* t = target.Get()) offset = t->GetPosition() - GetNode()->GetPosition();
    flowed = true;
}

void CameraFlow::LateUpdate() {
    if (!flowed) return;
    if (Node* t = target.Get()) GetNode()->SetPosition(t->GetPosition() - offset);
}
