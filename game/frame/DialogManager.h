#pragma once
// The stack of open pop-ups. One shared dimming layer ("OverLay") lies just under the top dialog
// and exists exactly while a dialog is open; dialogs and the layer stretch over the scene's
// "Canvas". Every Popup sends "DialogPoped" and every successful Close "DialogClosed".
//
//   DialogManager::Instance()->Popup(node);                          // with the 0.2 s pop-in
//   DialogManager::Instance()->Popup(node, {{"withoutAnim", "true"}});
//   DialogManager::Instance()->Close(node);                          // any stacked dialog
//
// Dialog classes do not call this directly: they follow PopupDialog (PopupDialog.h).
#include "engine/core/Math.h"
#include "engine/core/SceneSingleton.h"

#include <map>
#include <string>
#include <vector>

// Pop-up parameters: only the presence of a key matters ("withoutAnim", "darkColor", "blueColor").
using PopupParams = std::map<std::string, std::string>;

class DialogManager : public SceneSingleton<DialogManager> {
public:
    static constexpr Color layerBlueColor{79.f / 255.f, 98.f / 255.f, 210.f / 255.f, 0.8f};
    static constexpr Color layerNormalColor{0, 0, 0, 0.8f};   // every new layer starts with it
    static constexpr Color layerDarkColor{100.f / 255.f, 56.f / 255.f, 175.f / 255.f, 0.6f};

    Ref<Node> overLay;                 // the dimming layer while a dialog is open
    float _scaleFactor = 1;            // not read by the game
    std::vector<Ref<Node>> dialogStack;   // oldest first; the last is the top dialog

    // Shows an instantiated dialog node on top.
    void Popup(Node* dlg, const PopupParams& param = {});
    // Closes (destroys at once) a dialog wherever it is in the stack; a node that is not in the
    // stack is left alone and no event is sent.
    void Close(Node* dlg);
    // Closes every dialog, top first, one "DialogClosed" each.
    void CloseAll();
    bool HasDialog();
    // Whether obj is the top dialog (false with an empty stack).
    bool IsTopestDialog(const Node* obj);
    Node* TopDialog();

    void CreateOverlay();
    // Makes obj the last child of "Canvas", filling it.
    void AttachScene(Node* obj);
    void ShowDialogAnim(Node* panel);

private:
    // Forgets dialogs destroyed by other means (a scene change without CloseAll) and the layer
    // with them, so the stack never reports a dialog that is gone.
    void DropDeadDialogs();
    void DestroyOverlay();
};
