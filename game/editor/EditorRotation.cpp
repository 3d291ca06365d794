/*
 * Steps the next piece's rotation through its four values; the step and the reset both end in
 * UpdateRotationType, which keeps the indicator in line with rotationType.
 */
#include "game/editor/EditorRotation.h"

#include "engine/resources/Reflection.h"
#include "game/gameplay/WormHelper.h"

void EditorRotation::Reflect(TypeInfo& t) {
    t.Field("sprRotation", &EditorRotation::sprRotation).Handler("OnRotationChanged", &EditorRotation::OnRotationChanged);
}

void EditorRotation::Awake() { Instance = this; }

void EditorRotation::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void EditorRotation::OnRotationChanged() {
    // Tested with >=, so a value beyond Left also returns to Up.
    rotationType = rotationType >= RotationType_Left ? RotationType_Up : rotationType + 1;
    UpdateRotationType();
}

void EditorRotation::ResetRotation() {
    rotationType = RotationType_Up;
    UpdateRotationType();
}

void EditorRotation::UpdateRotationType() {
    if (Node* n = sprRotation.Get()) n->SetLocalRotation(WormHelper::GetRotation(rotationType));
}
