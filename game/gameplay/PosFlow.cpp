/*
 * Measures the offset on the first Follow only, then reapplies it: target 5 and own 3 give 2, so
 * target 9 puts the node at 7.
 */
#include "game/gameplay/PosFlow.h"

#include "engine/core/Node.h"
#include "engine/resources/Reflection.h"

void PosFlow::Reflect(TypeInfo& t) { t.Field("target", &PosFlow::target); }

void PosFlow::Follow() {
    if (follow) return;
    if (Node* t = target.Get()) offset = t->GetLocalPosition() - GetNode()->GetLocalPosition();
    follow = true;
}

void PosFlow::LateUpdate() {
    if (!follow) return;
    if (Node* t = target.Get()) GetNode()->SetLocalPosition(t->GetLocalPosition() - offset);
}
