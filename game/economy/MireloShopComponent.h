#pragma once
// The shop ("Prefabs/ShopView"): a diamonds tab of packs collected for a rewarded advert and an items
// tab of hints and step-backs, bought with diamonds or collected for an advert. Every grant shows the
// reward dialog. Each CreateAndPop opens a new shop, also over an open one (a short balance in the
// items tab opens a second shop on the diamonds tab).
//
//   MireloShopComponent::CreateAndPop(ShopType_Diamonds);
#include "engine/render/RectTransform.h"
#include "game/config/StoreConfig.h"
#include "game/frame/PopupDialog.h"

#include <string>
#include <vector>

class TypeInfo;

enum ShopType : int { ShopType_None = 0, ShopType_Diamonds = 1, ShopType_Item = 2 };

class MireloShopComponent : public PopupDialog<MireloShopComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/ShopView";
    static constexpr const char* kPagePath = "Prefabs/StorePageView";
    static void Reflect(TypeInfo& t);

    Ref<Node> diamondsPageContent, itemPageContent;
    Ref<Node> btnDiamondsOn, btnDiamondsOff, btnItemOn, btnItemOff;
    Ref<Node> diamondsView, itemView;
    ShopType currentType = ShopType_None;

    static MireloShopComponent* CreateAndPop(ShopType type);
    void InitWith(ShopType type);
    void SetCurrentTab(ShopType type);

    void DiamondsTabClicked();
    void ItemTabClicked();
    void CloseClicked();

    // The diamonds tab: the advert-collected packs of "Config/StoreConfigs", in file order.
    static std::vector<StoreConfig> DiamondsList();
    // The advert name a shop entry gives the store manager ("store_hint", ...).
    static std::string AdvertName(int storeType);
    // The item a shop entry grants (ItemType_NONE for diamonds and unknown kinds).
    static int ItemTypeOf(int storeType);
    // Grants a shop entry through the reward dialogs (diamonds or an item, added when it closes).
    static void AddItem(const StoreConfig& config);

private:
    void AddPage(const Ref<Node>& content, const std::vector<StoreConfig>& configs);
};
