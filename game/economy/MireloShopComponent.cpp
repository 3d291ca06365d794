/*
 * Fills two pages, diamond packs and item packs, and shows one at a time by switching tab nodes on
 * and off. The helpers at the end turn a store type into an advert name, an item type or a grant.
 * AddItem needs no open shop, so a cell's advert can still pay after the dialog has closed, and it
 * leaves the grant itself to StoreMan.
 */
#include "game/economy/MireloShopComponent.h"

#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"
#include "game/config/ConfigMan.h"
#include "game/economy/MireloShopPageComponent.h"
#include "game/economy/StoreMan.h"
#include "game/economy/ViewBits.h"
#include "game/frame/AudioPlayer.h"
#include "game/config/ItemType.h"
#include "game/services/AdsManager.h"

using namespace ViewBits;

void MireloShopComponent::Reflect(TypeInfo& t) {
    t.Field("diamondsPageContent", &MireloShopComponent::diamondsPageContent)
        .Field("itemPageContent", &MireloShopComponent::itemPageContent)
        .Field("btnDiamondsOn", &MireloShopComponent::btnDiamondsOn)
        .Field("btnDiamondsOff", &MireloShopComponent::btnDiamondsOff)
        .Field("btnItemOn", &MireloShopComponent::btnItemOn)
        .Field("btnItemOff", &MireloShopComponent::btnItemOff)
        .Field("diamondsView", &MireloShopComponent::diamondsView)
        .Field("itemView", &MireloShopComponent::itemView)
        .Handler("DiamondsTabClicked", &MireloShopComponent::DiamondsTabClicked)
        .Handler("ItemTabClicked", &MireloShopComponent::ItemTabClicked)
        .Handler("CloseClicked", &MireloShopComponent::CloseClicked);
}

MireloShopComponent* MireloShopComponent::CreateAndPop(ShopType type) {
    return Pop([type](MireloShopComponent& dlg) { dlg.InitWith(type); });
}

void MireloShopComponent::InitWith(ShopType type) {
    AddPage(diamondsPageContent, DiamondsList());
    AddPage(itemPageContent, ConfigMan::Instance()->GetStoreItemConfigList());
    SetCurrentTab(type);
    // Takes 20 off the y of wherever the view placed each content. The shift is relative, so
    // InitWith should run once per dialog: a second run would move the contents by 40 in all and
    // add the pages again.
    for (const Ref<Node>& content : {diamondsPageContent, itemPageContent})
        if (Node* n = content.Get())
            if (auto* rect = n->GetComponent<RectTransform>())
                rect->SetAnchoredPosition(rect->anchoredPosition - Vec2{0, 20});
    AdsManager::Instance()->RemoveBannerAd("top");
}

void MireloShopComponent::AddPage(const Ref<Node>& content, const std::vector<StoreConfig>& configs) {
    Node* parent = content.Get();
    // A missing content node or page prefab costs only that page; the other one is still built.
    if (!parent) return;
    Node* page = Resources::Instantiate(AppConstant::GamePrefix + kPagePath, parent);
    if (!page) return;
    SetAnchored(page, {0, 0});
    if (auto* pageComponent = page->GetComponent<MireloShopPageComponent>()) pageComponent->InitWith(configs);
}

void MireloShopComponent::SetCurrentTab(ShopType type) {
    // Pressing the tab already shown changes nothing. The same test meets the first call from
    // InitWith, so currentType has to differ from the requested type then, or the buttons and
    // views stay as the view file left them.
    if (type == currentType) return;
    currentType = type;
    // All six go off first, then three come on. For ShopType_Item these are btnItemOn,
    // btnDiamondsOff and itemView; for another type they are btnDiamondsOn, btnItemOff and
    // diamondsView.
    for (const Ref<Node>* n : {&btnDiamondsOn, &btnDiamondsOff, &btnItemOn, &btnItemOff, &diamondsView, &itemView})
        SetActive(*n, false);
    const bool items = type == ShopType_Item;
    SetActive(items ? btnItemOn : btnDiamondsOn, true);
    SetActive(items ? btnDiamondsOff : btnItemOff, true);
    SetActive(items ? itemView : diamondsView, true);
}

void MireloShopComponent::DiamondsTabClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    SetCurrentTab(ShopType_Diamonds);
}

void MireloShopComponent::ItemTabClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    SetCurrentTab(ShopType_Item);
}

void MireloShopComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

std::vector<StoreConfig> MireloShopComponent::DiamondsList() {
    std::vector<StoreConfig> list;
    // Keeps the diamond packs with a price of 0 or less; one with a price above 0 does not reach
    // the page.
    for (const StoreConfig& c : ConfigMan::Instance()->storeConfigList)
        if (c.type == StoreType_Diamonds && c.price <= 0) list.push_back(c);
    return list;
}

std::string MireloShopComponent::AdvertName(int storeType) {
    switch (storeType) {
        case StoreType_Diamonds: return "store_diamonds";
        case StoreType_Hint: return "store_hint";
        case StoreType_Memory: return "store_remember";
        case StoreType_StepBack: return "store_step_back";
        default: return "store_none";
    }
}

// Diamonds have no case here and give ItemType_NONE, since AddItem deals with them before it asks.
int MireloShopComponent::ItemTypeOf(int storeType) {
    switch (storeType) {
        case StoreType_Hint: return ItemType_HINT;
        case StoreType_Memory: return ItemType_REMEMBER;
        case StoreType_StepBack: return ItemType_STEP_BACK;
        default: return ItemType_NONE;
    }
}

void MireloShopComponent::AddItem(const StoreConfig& config) {
    if (config.type == StoreType_Diamonds) {
        StoreMan::Instance()->ShowDiamondsDlg(config.count, nullptr);
        return;
    }
    // A store type without an item gives ItemType_NONE and ends here, with no grant and no dialog.
    if (const int item = ItemTypeOf(config.type); item != ItemType_NONE)
        StoreMan::Instance()->ShowGetProItemDlg(static_cast<ItemType>(item), config.count, nullptr);
}
