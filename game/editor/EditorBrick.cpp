/*
 * Shows one piece as a palette button and passes clicks on to the shared EditorPickBrick by piece
 * id.
 */
#include "game/editor/EditorBrick.h"

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/Reflection.h"
#include "game/editor/EditorPickBrick.h"
#include "game/frame/Utils.h"

void EditorBrick::Reflect(TypeInfo& t) {
    t.Field("image", &EditorBrick::image)
        .Field("ndSelected", &EditorBrick::ndSelected)
        .Field("lblName", &EditorBrick::lblName)
        .Handler("OnBrickClicked", &EditorBrick::OnBrickClicked);
}

void EditorBrick::Init(const ElementDetailConfig& detail) {
    config = detail;
    if (Image* picture = image.Get()) {
        Utils::SetSpriteFrame(picture, "SquareUI", detail.image);
        Node* n = picture->GetNode();
        n->SetLocalRotation(static_cast<float>(detail.rotation));
        // Mirroring is a negative x scale. Rotation and scale are both written on every Init, so a
        // reused button keeps neither from its former piece.
        n->SetLocalScale({detail.flip ? -1.0f : 1.0f, 1, 1});
    }
    if (Text* label = lblName.Get()) label->text = detail.prefab;
    SetSelected(false);
}

void EditorBrick::OnBrickClicked() {
    if (EditorPickBrick* palette = EditorPickBrick::Instance.Get()) palette->OnBrickClicked(config.id);
    // Runs after the palette has taken the selection, and also when there is no palette.
    if (closeCallBack) closeCallBack();
}

void EditorBrick::SetSelected(bool selected) {
    if (Node* frame = ndSelected.Get()) frame->SetActive(selected);
}
