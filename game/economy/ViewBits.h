#pragma once
// Small null-safe setters shared by the economy's views: a template may leave a field unbound.
#include "engine/core/Node.h"
#include "engine/render/Button.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"

#include <memory>
#include <string>

namespace ViewBits {
inline void SetText(const Ref<Text>& label, const std::string& value) {
    if (Text* t = label.Get()) t->text = value;
}
inline void SetActive(const Ref<Node>& node, bool active) {
    if (Node* n = node.Get()) n->SetActive(active);
}
// The picture at its native size; no sprite hides the image rather than drawing a plain box.
inline void SetPicture(const Ref<Image>& image, std::shared_ptr<Sprite> sprite) {
    Image* img = image.Get();
    if (!img) return;
    img->node()->SetActive(sprite != nullptr);
    img->sprite = std::move(sprite);
    if (img->sprite) img->SetNativeSize();
}
inline void SetInteractable(const Ref<Node>& node, bool on) {
    if (Node* n = node.Get())
        if (auto* b = n->GetComponent<Button>()) b->SetInteractable(on);
}
inline void SetAnchored(Node* node, Vec2 at) {
    if (!node) return;
    if (auto* rect = node->GetComponent<RectTransform>()) rect->SetAnchoredPosition(at);
    else node->SetLocalPosition({at.x, at.y, 0});
    node->SetLocalScale({1, 1, 1});
}
}  // namespace ViewBits
