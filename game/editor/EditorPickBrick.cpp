/*
 * Lays out one palette button for each piece the catalogue returns and keeps a copy of the chosen
 * piece's record, which the editor paints with. Selecting goes through OnBrickClicked: it looks up
 * the id, copies the record, resets the rotation, then refreshes the preview picture and the marks
 * on the buttons. Init makes the buttons before it selects piece 1, so the first selection already
 * has buttons to mark.
 */
#include "game/editor/EditorPickBrick.h"

#include "engine/platform/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"
#include "game/config/ConfigMan.h"
#include "game/editor/EditorBrick.h"
#include "game/editor/EditorRotation.h"
#include "game/frame/Utils.h"

void EditorPickBrick::Reflect(TypeInfo& t) {
    t.Field("selectedBrickImage", &EditorPickBrick::selectedBrickImage)
        .Field("brickButtonPrefab", &EditorPickBrick::brickButtonPrefab)
        .Field("columns", &EditorPickBrick::columns)
        .Field("spacing", &EditorPickBrick::spacing);
}

void EditorPickBrick::Awake() { Instance = this; }

// The check keeps a palette that is destroyed late from clearing the Instance a newer one has set.
void EditorPickBrick::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void EditorPickBrick::Start() { Init(); }

void EditorPickBrick::Init() {
    if (bricks.empty() && brickButtonPrefab) {
        const std::vector<ElementDetailConfig> details = ConfigMan::Instance()->GetProductionElementDetails();
        const int cols = std::max(1, columns);
        // Rounds up so that a partly filled last row counts: 17 pieces in 8 columns give (17 + 7)
        // / 8 = 3 rows.
        const int rows = (static_cast<int>(details.size()) + cols - 1) / cols;
        for (size_t i = 0; i < details.size(); ++i) {
            Node* button = Resources::Instantiate(brickButtonPrefab, GetNode());
            if (!button) break;
            const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
            // Offsets run evenly about zero: with 8 columns and a spacing of 84, column 0 gets
            // -3.5 * 84 = -294 and column 7 gets 294.
            if (auto* rect = button->GetComponent<RectTransform>())
                rect->SetAnchoredPosition({(col - (cols - 1) / 2.0f) * spacing.x, ((rows - 1) / 2.0f - row) * spacing.y});
            EditorBrick* brick = button->GetComponent<EditorBrick>();
            if (!brick) break;
            brick->Init(details[i]);
            bricks.emplace_back(brick);
        }
    }
    OnBrickClicked(1);
}

void EditorPickBrick::OnBrickClicked(int id) {
    const ElementDetailConfig* detail = ConfigMan::Instance()->GetElementDetailConfig(id);
    // An unknown id leaves the earlier selection, rotation and marks as they were.
    if (!detail) {
        Log::Error("no editor piece:" + std::to_string(id));
        return;
    }
    selectedBrickDetailConfig = *detail;
    if (EditorRotation* rotation = EditorRotation::Instance.Get()) rotation->ResetRotation();
    if (Image* picture = selectedBrickImage.Get()) {
        Utils::SetSpriteFrame(picture, "SquareUI", detail->image);
        picture->GetNode()->SetLocalRotation(static_cast<float>(detail->rotation));
    }
    for (const Ref<EditorBrick>& brick : bricks)
        if (EditorBrick* b = brick.Get()) b->SetSelected(b->config.id == id);
}
