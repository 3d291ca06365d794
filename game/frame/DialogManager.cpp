/*
 * Keeps open dialogs in a stack, newest last, above one shared overlay that exists while the stack
 * has entries. Popup and Close keep the sibling order in step with the stack: the overlay is moved
 * last, then the top dialog, so the layer covers everything but that dialog. Dialogs can also be
 * destroyed elsewhere, so DropDeadDialogs runs before the stack is relied on.
 */
#include "game/frame/DialogManager.h"

#include "engine/core/Tween.h"
#include "engine/platform/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/resources/Resources.h"
#include "game/config/AppConstant.h"
#include "game/frame/TTEventDispatcher.h"

#include <algorithm>

void DialogManager::Popup(Node* dlg, const PopupParams& param) {
    if (!dlg) return;
    // If the last dialog died elsewhere, this also removes its overlay, and the new dialog gets a
    // fresh one in the normal colour.
    DropDeadDialogs();
    if (!overLay) CreateOverlay();
    if (Node* layer = overLay.Get()) layer->SetAsLastSibling();
    dlg->SetAsLastSibling();
    dialogStack.emplace_back(dlg);
    AttachScene(dlg);

    // Only the presence of a key counts, not its value, and the first match wins: "withoutAnim"
    // together with "darkColor" leaves the colour alone, and a recoloured popup is not animated.
    if (param.contains("withoutAnim")) {
        // shown as it is
    } else if (param.contains("darkColor") || param.contains("blueColor")) {
        // A recoloured layer keeps its colour until it is destroyed.
        if (Image* image = overLay ? overLay->GetComponent<Image>() : nullptr)
            image->color = param.contains("darkColor") ? layerDarkColor : layerBlueColor;
    } else {
        ShowDialogAnim(dlg);
    }
    TTEventDispatcher::Instance()->DispatchEvent(AppConstant::DialogPoped);
}

void DialogManager::Close(Node* dlg) {
    if (!dlg) return;
    auto it = std::find(dialogStack.rbegin(), dialogStack.rend(), dlg);
    if (it == dialogStack.rend()) return;
    // Turns the reverse iterator into a forward one to the same element. In A, B, C with C found,
    // it.base() is the end and next(it).base() is C.
    dialogStack.erase(std::next(it).base());
    DestroyImmediate(dlg);
    TTEventDispatcher::Instance()->DispatchEvent(AppConstant::DialogClosed);

    // Drops dead entries before back() is dereferenced below. Closing a dialog beneath the top one
    // is fine too: the top is simply raised again.
    DropDeadDialogs();
    if (dialogStack.empty()) {
        DestroyOverlay();
        return;
    }
    if (Node* layer = overLay.Get()) layer->SetAsLastSibling();
    dialogStack.back()->SetAsLastSibling();
}

void DialogManager::CloseAll() {
    DropDeadDialogs();
    while (!dialogStack.empty()) {
        Node* top = dialogStack.back().Get();
        // Going through Close sends DialogClosed for each live dialog; a dead entry is popped
        // silently.
        if (top) Close(top);
        else dialogStack.pop_back();
        DropDeadDialogs();
    }
    DestroyOverlay();
}

bool DialogManager::HasDialog() {
    DropDeadDialogs();
    return !dialogStack.empty();
}

bool DialogManager::IsTopestDialog(const Node* obj) {
    Node* top = TopDialog();
    return top && top == obj;
}

Node* DialogManager::TopDialog() {
    DropDeadDialogs();
    return dialogStack.empty() ? nullptr : dialogStack.back().Get();
}

void DialogManager::CreateOverlay() {
    Node* layer = Node::Create("OverLay");
    auto* rect = layer->AddComponent<RectTransform>();
    auto* image = layer->AddComponent<Image>();
    // The layer's atlas is the bare "UI", without the game prefix.
    image->sprite = Resources::LoadSprite("UI", "white");
    image->type = ImageType::Sliced;
    image->color = layerNormalColor;
    rect->SetSizeDelta({2200, 1100});
    overLay = layer;
    AttachScene(layer);
}

void DialogManager::AttachScene(Node* obj) {
    if (!obj) return;
    Node* canvas = Node::FindByName("Canvas");
    // Without a canvas the object keeps its present parent, and the layout steps below still
    // apply.
    if (!canvas) Log::Warning("DialogManager: no \"Canvas\" node in the scene for " + obj->name);
    else obj->SetParent(canvas, false);
    obj->SetAsLastSibling();
    obj->SetLocalScale({1, 1, 1});
    RectTransform* rect = obj->GetComponent<RectTransform>();
    if (!rect) rect = obj->AddComponent<RectTransform>();
    rect->StretchToParent();
    Vec3 p = obj->GetLocalPosition();
    obj->SetLocalPosition({p.x, p.y, 0});
}

void DialogManager::ShowDialogAnim(Node* panel) {
    if (!panel) return;
    // Starts small, overshoots to 1.05, dips to 0.98 and settles at 1, in 0.066 + 0.05 + 0.084 =
    // 0.2 s. It must follow AttachScene, which sets the scale to 1.
    panel->SetLocalScale({0.8f, 0.8f, 1});
    Sequence seq = Tweens::Sequence();
    seq.Append(Tweens::Scale(panel, Vec3{1.05f, 1.05f, 1}, 0.066f))
        .Append(Tweens::Scale(panel, Vec3{0.98f, 0.98f, 1}, 0.05f))
        .Append(Tweens::Scale(panel, Vec3{1, 1, 1}, 0.084f));
}

void DialogManager::DropDeadDialogs() {
    // A node waiting to be destroyed counts as closed already, so it is never reported as the top
    // dialog.
    std::erase_if(dialogStack, [](const Ref<Node>& d) { return !d || d->IsDestroyPending(); });
    if (dialogStack.empty()) DestroyOverlay();
}

void DialogManager::DestroyOverlay() {
    if (Node* layer = overLay.Get()) DestroyImmediate(layer);
    // Popup builds a new layer when overLay is empty, so the Ref is cleared along with the node.
    overLay.Reset();
}
