/*
 * Draws one placed piece from its placement and its piece type, with port rings as children of the
 * picture and an optional label for g.
 */
#include "game/editor/EditorElementView.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/resources/Reflection.h"
#include "game/frame/Utils.h"
#include "game/gameplay/BrickLevel.h"

void EditorElementView::Reflect(TypeInfo& t) {
    t.Field("image", &EditorElementView::image).Field("lblText", &EditorElementView::lblText);
}

void EditorElementView::Init(const BrickConfig& config, const ElementDetailConfig& detail) {
    // Both configs are stored first because GetRotation reads them further down.
    brickConfig = config;
    detailConfig = detail;
    if (SpriteRenderer* picture = image.Get()) {
        Utils::SetSpriteFrame(picture, "SquareUI", detail.image);
        Node* n = picture->GetNode();
        // Only x changes sign for a flipped piece. The children inherit this scale, so a ring at
        // local x 0.2 stands 15 grid units from the centre, on the mirrored side when flipped.
        n->SetLocalScale({detail.flip ? -kGridPerBoard : kGridPerBoard, kGridPerBoard, 1});
        n->SetLocalRotation(GetRotation());
        picture->color = detail.overlap ? Color{1, 1, 1, 0.6f} : Color::White();
        // Pieces that stack lie over the ones they stack on.
        picture->sortingOrder = detail.overlap ? 20 : 10;
        // The rings where lines will start and end, turned with the piece.
        for (Node* old : n->Children()) Destroy(old);
        for (const Vec2 p : BrickLevel::PortPositions(detail)) {
            Node* ring = Node::Create("Port", n);
            ring->SetLocalPosition({p.x, p.y, 0});
            auto* sprite = ring->AddComponent<SpriteRenderer>();
            Utils::SetSpriteFrame(sprite, "SquareUI", "port");
            // One above the 20 of overlapping pieces, so the rings stay visible on them too.
            sprite->sortingOrder = 21;
        }
    }
    if (Text* label = lblText.Get()) {
        label->text = std::to_string(config.g);
        label->GetNode()->SetActive(config.g > 0);
    }
}

float EditorElementView::GetRotation() const { return BrickLevel::Rotation(brickConfig, detailConfig); }
