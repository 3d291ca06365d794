/*
 * A click leaves count alone and just runs the owner's callback; SetCount is what stores a new
 * number and writes it to the label.
 */
#include "game/editor/EditorTotalValue.h"

#include "engine/render/Text.h"
#include "engine/resources/Reflection.h"

void EditorTotalValue::Reflect(TypeInfo& t) {
    t.Field("lblCount", &EditorTotalValue::lblCount)
        .Handler("OnAddClicked", &EditorTotalValue::OnAddClicked)
        .Handler("OnSubClicked", &EditorTotalValue::OnSubClicked);
}

void EditorTotalValue::SetCount(int c) {
    count = c;
    if (Text* label = lblCount.Get()) label->text = std::to_string(count);
}
