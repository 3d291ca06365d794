#include "game/screens/BackKey.h"

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "game/frame/BackHandler.h"
#include "game/frame/DialogManager.h"
#include "game/bridge/AndroidUtils.h"

namespace {
IBackHandler* HandlerOn(Node* node) {
    if (!node) return nullptr;
    for (auto& c : node->Components())
        if (c->IsActiveAndEnabled())
            if (auto* handler = dynamic_cast<IBackHandler*>(c.get())) return handler;
    return nullptr;
}

// The screen's own handler: a component on a root node of the active scene.
IBackHandler* SceneHandler() {
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    for (Node* root : scene->RootNodes())
        if (root->ActiveInHierarchy())
            if (IBackHandler* handler = HandlerOn(root)) return handler;
    return nullptr;
}
}  // namespace

void BackKey::Update() {
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Back)) Press();
}

bool BackKey::Press() {
    if (EventSystem::currentSelected()) return false;   // Escape ends the text edit instead
    // A phone's advert takes the back button itself; the desktop stand-in's overlay keeps it too.
    if (NativeBridge* bridge = AndroidUtils::Instance()->Bridge(); bridge && bridge->AdvertOnScreen()) return false;
    if (DialogManager::HasInstance() && DialogManager::Instance()->HasDialog()) {
        IBackHandler* handler = HandlerOn(DialogManager::Instance()->TopDialog());
        if (!handler) return false;
        handler->OnBackPressed();
        return true;
    }
    IBackHandler* handler = SceneHandler();
    if (!handler) return false;
    handler->OnBackPressed();
    return true;
}
