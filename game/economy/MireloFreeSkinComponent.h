#pragma once
// The free-skin offer ("Prefabs/GetSkinView"), after a win at every sixth level: a skin the player
// does not own, worn on trial for watching a rewarded advert. The next win offers to keep it
// (MireloPurchaseSkinComponent). Closing always runs the callback, after the dialog has closed.
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/config/SkinConfig.h"
#include "game/frame/PopupDialog.h"

#include <functional>

class TypeInfo;

class MireloFreeSkinComponent : public PopupDialog<MireloFreeSkinComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/GetSkinView";
    static constexpr bool kWithoutAnim = true;
    static void Reflect(TypeInfo& t);

    Ref<Image> skinImage;
    Ref<Text> lblFreeSkin;
    std::function<void()> closeCallback;
    SkinConfig skinConfig;

    static MireloFreeSkinComponent* CreateAndPop(const SkinConfig& config, std::function<void()> callback);
    void OnClaimClicked();
    void CloseClicked();
    void Close();

private:
    bool watching_ = false;
};
