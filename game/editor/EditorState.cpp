#include "game/editor/EditorState.h"

#include "engine/render/Image.h"
#include "engine/resources/Reflection.h"
#include "game/config/ConfigMan.h"
#include "game/editor/EditorPickBrick.h"
#include "game/frame/Utils.h"

#include <algorithm>

namespace {
void ShowState(Image* image, int id) {
    const BrickStateConfig* state = ConfigMan::Instance()->GetBrickStateConfig(id);
    if (image && state) Utils::SetSpriteFrame(image, "SquareUI", state->image);
}
}  // namespace

void EditorState::Reflect(TypeInfo& t) {
    t.Field("image", &EditorState::image)
        .Field("selectStateId", &EditorState::selectStateId)
        .Handler("OnNextClicked", &EditorState::OnNextClicked)
        .Handler("OnPreClicked", &EditorState::OnPreClicked);
}

void EditorState::OnStateSelected(int id) {
    const BrickStateConfig* last = ConfigMan::Instance()->GetMaxStateConfig();
    selectStateId = std::clamp(id, 0, last ? std::max(0, last->id) : 0);
    ShowState(image.Get(), selectStateId);
}

void EditorSelectState::Reflect(TypeInfo& t) {
    t.Field("state", &EditorSelectState::state)
        .Field("image", &EditorSelectState::image)
        .Field("stateId", &EditorSelectState::stateId)
        .Handler("OnBrickClicked", &EditorSelectState::OnBrickClicked);
}

void EditorSelectState::Init(int id) {
    stateId = id;
    ShowState(image.Get(), id);
}

void EditorSelectState::OnBrickClicked() {
    if (EditorState* picker = state.Get()) picker->OnStateSelected(stateId);
    if (EditorPickBrick* palette = EditorPickBrick::Instance.Get()) palette->OnBrickClicked(1);
    if (closeCallBack) closeCallBack();
}
