/*
 * Init stores the state this button stands for and draws its picture; a click passes that id to
 * the picker.
 */
#include "game/editor/EditorSelectState.h"

#include "engine/render/Image.h"
#include "engine/resources/Reflection.h"
#include "game/editor/EditorPickBrick.h"
#include "game/editor/EditorState.h"

void EditorSelectState::Reflect(TypeInfo& t) {
    t.Field("state", &EditorSelectState::state)
        .Field("image", &EditorSelectState::image)
        .Field("stateId", &EditorSelectState::stateId)
        .Handler("OnBrickClicked", &EditorSelectState::OnBrickClicked);
}

void EditorSelectState::Init(int id) {
    stateId = id;
    EditorState::ShowState(image.Get(), id);
}

void EditorSelectState::OnBrickClicked() {
    // Each target is optional and skipped when absent. closeCallBack comes last, so both
    // selections are made before the owner closes.
    if (EditorState* picker = state.Get()) picker->OnStateSelected(stateId);
    if (EditorPickBrick* palette = EditorPickBrick::Instance.Get()) palette->OnBrickClicked(1);
    if (closeCallBack) closeCallBack();
}
