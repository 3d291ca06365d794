/*
 * A click hands this button's own brickId to the palette, when a palette exists, and then runs the
 * owner's close callback, when one is set.
 */
#include "game/editor/EditorSelectBrick.h"

#include "engine/resources/Reflection.h"
#include "game/editor/EditorPickBrick.h"

void EditorSelectBrick::Reflect(TypeInfo& t) {
    t.Field("brickId", &EditorSelectBrick::brickId).Handler("OnBrickClicked", &EditorSelectBrick::OnBrickClicked);
}

void EditorSelectBrick::OnBrickClicked() {
    if (EditorPickBrick* palette = EditorPickBrick::Instance.Get()) palette->OnBrickClicked(brickId);
    if (closeCallBack) closeCallBack();
}
