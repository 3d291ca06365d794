/*
 * Keeps one chosen state id within the configured range and shows its picture. Start, the two step
 * handlers and EditorSelectState all choose through OnStateSelected.
 */
#include "game/editor/EditorState.h"

#include "engine/render/Image.h"
#include "engine/resources/Reflection.h"
#include "game/config/ConfigMan.h"
#include "game/frame/Utils.h"

#include <algorithm>

void EditorState::ShowState(Image* image, int id) {
    const BrickStateConfig* state = ConfigMan::Instance()->GetBrickStateConfig(id);
    if (image && state) Utils::SetSpriteFrame(image, "SquareUI", state->image);
}

void EditorState::Reflect(TypeInfo& t) {
    t.Field("image", &EditorState::image)
        .Field("selectStateId", &EditorState::selectStateId)
        .Handler("OnNextClicked", &EditorState::OnNextClicked)
        .Handler("OnPreClicked", &EditorState::OnPreClicked);
}

void EditorState::OnStateSelected(int id) {
    const BrickStateConfig* last = ConfigMan::Instance()->GetMaxStateConfig();
    // There is no wrap-around: with a last id of 5, next on 5 asks for 6 and stays on 5. Without
    // any configured state the id is 0.
    selectStateId = std::clamp(id, 0, last ? std::max(0, last->id) : 0);
    ShowState(image.Get(), selectStateId);
}
