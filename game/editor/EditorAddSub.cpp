/*
 * Keeps a number in step with its label and input field. Buttons, typed text and code all meet in
 * SetCount, which clamps, notifies and redraws in that order.
 */
#include "game/editor/EditorAddSub.h"

#include "engine/render/InputField.h"
#include "engine/render/Text.h"
#include "engine/resources/Reflection.h"

#include <charconv>

void EditorAddSub::Reflect(TypeInfo& t) {
    t.Field("count", &EditorAddSub::count)
        .Field("limit", &EditorAddSub::limit)
        .Field("minCount", &EditorAddSub::minCount)
        .Field("maxCount", &EditorAddSub::maxCount)
        .Field("lblCount", &EditorAddSub::lblCount)
        .Field("inputField", &EditorAddSub::inputField)
        .Handler("OnAddClicked", &EditorAddSub::OnAddClicked)
        .Handler("OnSubClicked", &EditorAddSub::OnSubClicked);
}

void EditorAddSub::Start() {
    if (InputField* field = inputField.Get()) {
        // The listener holds a Ref and tests it on each call, since the input field may outlive
        // this widget.
        Ref<EditorAddSub> self(this);
        field->onEndEdit.AddListener([self](const std::string& text) {
            if (EditorAddSub* widget = self.Get()) widget->OnInputFieldChanged(text);
        });
    }
    Show();
}

void EditorAddSub::OnInputFieldChanged(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12a" parses as 12 but stops before the end, so it is
    // refused, as are empty and overflowing input.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        Show();
        return;
    }
    SetCount(value);
}

void EditorAddSub::SetCount(int c) {
    count = c;
    bool inside = true;
    if (limit) {
        if (count < minCount) {
            count = minCount;
            inside = false;
        } else if (count > maxCount) {
            count = maxCount;
            inside = false;
        }
    }
    // A clamped value is shown but not announced: at 10 with maxCount 10, adding gives 11, falls
    // back to 10 and skips changeAction.
    if (inside && changeAction) changeAction(count);
    Show();
}

void EditorAddSub::Show() {
    if (Text* label = lblCount.Get()) label->text = std::to_string(count);
    // Set without notifying, so that redrawing does not come back as an edit.
    if (InputField* field = inputField.Get()) field->SetTextWithoutNotify(std::to_string(count));
}
