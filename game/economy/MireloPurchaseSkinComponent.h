#pragma once
// The trial-end offer ("Prefabs/PurchaseSkinView"), after the win that follows a trial: keep the
// skin for 300 diamonds or for a rewarded advert. Buying pays and owns in one write; a short balance
// opens the shop. Closing runs the callback with whether the skin was kept.
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/config/ItemType.h"
#include "game/frame/PopupDialog.h"

#include <functional>

class TypeInfo;

class MireloPurchaseSkinComponent : public PopupDialog<MireloPurchaseSkinComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/PurchaseSkinView";
    static constexpr bool kWithoutAnim = true;
    static void Reflect(TypeInfo& t);

    Ref<Image> skinImage;
    Ref<Text> lblPrice;
    Ref<Text> lblInfo;
    std::function<void(bool purchased)> closeCallback;
    int skinConfigId = 0;
    ItemType skinType = ItemType_SKIN;
    bool purchased = false;

    static MireloPurchaseSkinComponent* CreateAndPop(int id, ItemType type, std::function<void(bool)> callback);
    void OnPurchaseClicked();
    void OnWatchAdsClicked();
    void CloseClicked();
    void Close();

private:
    bool watching_ = false;
};
