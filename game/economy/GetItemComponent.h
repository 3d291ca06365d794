#pragma once
// The reward dialog ("Prefabs/GetItemView"): one picture, one line ("+50", "Try Skin") and a
// button. Whatever the dialog stands for is granted in endAction, which runs only after the
// dialog has closed, so nothing is given before the player dismisses it.
//
//   GetItemComponent::CreateAndPop(Utils::GetSpriteFrame("UI", "diamond", false), "+50",
//                                  [](bool) { PlayerMan::Instance()->AddDiamonds(50, "..."); });
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/frame/PopupDialog.h"

#include <functional>
#include <memory>
#include <string>

class TypeInfo;

class GetItemComponent : public PopupDialog<GetItemComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/GetItemView";
    static void Reflect(TypeInfo& t);

    Ref<Text> itemCount;     // the line under the picture
    Ref<Image> itemImage;    // the picture
    Ref<Text> buttonText;    // caption of the advert variant's button (not opened by this game)
    std::function<void(bool watched)> endAction;
    bool watched = false;    // stays false: this game opens no advert variant
    std::string rewardName;  // advert name of the advert variant

    // Null (logged) when the view cannot be made; the caller then grants at once.
    static GetItemComponent* CreateAndPop(std::shared_ptr<Sprite> sprite, const std::string& count,
                                          std::function<void(bool)> endAction, float spriteScale = 1);

    void InitWith(std::shared_ptr<Sprite> sprite, const std::string& desc, std::function<void(bool)> action,
                  float spriteScale);

    // Both buttons do the same: sound, close, then endAction.
    void OkClicked();
    void CloseClicked();
    // Closes the dialog, then runs endAction(watched). Nothing of the dialog is touched afterwards.
    void Close();
};
