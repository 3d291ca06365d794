#pragma once
// The one pop-up convention of every dialog class: CreateAndPop → Popup → Close.
//
//   class NoticeComponent : public PopupDialog<NoticeComponent> {
//   public:
//       static constexpr const char* kViewPath = "Prefabs/NoticeView";   // under the game prefix
//       static NoticeComponent* CreateAndPop(std::string text, std::function<void()> ok) {
//           return Pop([&](NoticeComponent& dlg) { dlg.InitWith(std::move(text), std::move(ok)); });
//       }
//       void OkClicked() {
//           AudioPlayer::Instance()->PlayEffectByKey("button");
//           Close(callback);   // closes first, then runs the callback
//       }
//   };
//
// Optional settings on the class: `static constexpr bool kWithoutAnim = true;` (no pop-in) and
// `static constexpr bool kIgnoreProject = true;` (the path is used without the game prefix).
//
// The back button (Escape) presses the dialog's own close control: CloseClicked, or else
// OnCloseClicked. A dialog with neither, or one that must answer otherwise, overrides OnBackPressed.
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "game/config/AppConstant.h"
#include "game/frame/BackHandler.h"
#include "game/frame/DialogManager.h"

#include <functional>
#include <string>

template <class T>
class PopupDialog : public Component, public IBackHandler {
public:
    void OnBackPressed() override {
        T& self = static_cast<T&>(*this);
        if constexpr (requires { self.CloseClicked(); }) self.CloseClicked();
        else if constexpr (requires { self.OnCloseClicked(); }) self.OnCloseClicked();
        else Log::Info(node()->name + " has no close control: the back button does nothing here");
    }

    // The view's resource path: T::kViewPath under the game prefix (unless T::kIgnoreProject).
    static std::string ViewPath() {
        if constexpr (IgnoreProject()) return T::kViewPath;
        else return AppConstant::GamePrefix + T::kViewPath;
    }

    // A dialog without arguments. Classes with arguments declare their own CreateAndPop on Pop.
    static T* CreateAndPop() { return Pop({}); }

    // Shows this dialog on top of the stack.
    void Popup() {
        if constexpr (WithoutAnim()) DialogManager::Instance()->Popup(node(), {{"withoutAnim", "true"}});
        else DialogManager::Instance()->Popup(node(), {});
    }

    // Closes this dialog (its node is destroyed at once, and this object with it), and only then
    // runs `then`. Nothing of the dialog may be touched after this call.
    void Close(std::function<void()> then = {}) {
        std::function<void()> after = std::move(then);   // outlives the dialog
        DialogManager::Instance()->Close(node());
        if (after) after();
    }

    // Loads the view, instantiates it, hands the controlling component to `init` and pops it.
    // Null (logged) when the view is missing or has no T at its root.
    static T* Pop(const std::function<void(T&)>& init) {
        T* dialog = Create();
        if (!dialog) return nullptr;
        if (init) init(*dialog);
        dialog->Popup();
        return dialog;
    }

    // Loads and instantiates the view without popping it (for a dialog that pops itself later).
    static T* Create() {
        const std::string path = ViewPath();
        Node* view = Resources::Instantiate(path);
        if (!view) return nullptr;   // Instantiate logged why
        T* dialog = view->GetComponent<T>();
        if (!dialog) {
            Log::Error(path + ": the view has no " + view->name + " controller at its root");
            DestroyImmediate(view);
        }
        return dialog;
    }

private:
    static constexpr bool WithoutAnim() {
        if constexpr (requires { T::kWithoutAnim; }) return T::kWithoutAnim;
        else return false;
    }
    static constexpr bool IgnoreProject() {
        if constexpr (requires { T::kIgnoreProject; }) return T::kIgnoreProject;
        else return false;
    }
};
