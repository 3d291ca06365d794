/*
 * Shows an item entry with either its advert face or its diamond price, and handles the press on
 * it. Refresh and PurchaseClicked both split on price <= 0, so the face shown matches what a press
 * does. A paid press passes the balance check, then the item check, then the transaction, and
 * opens the reward dialog last.
 */
#include "game/economy/MireloShopPropItemComponent.h"

#include "engine/resources/Reflection.h"
#include "game/config/ConfigMan.h"
#include "game/economy/GetItemComponent.h"
#include "game/economy/MireloShopComponent.h"
#include "game/economy/ViewBits.h"
#include "game/frame/AudioPlayer.h"
#include "game/player/PlayerMan.h"

using namespace ViewBits;

void MireloShopPropItemComponent::Reflect(TypeInfo& t) {
    MireloShopCell::Reflect(t);
    t.Field("lblPrice", &MireloShopPropItemComponent::lblPrice)
        .Field("ndPurchase", &MireloShopPropItemComponent::ndPurchase)
        .Handler("PurchaseClicked", &MireloShopPropItemComponent::PurchaseClicked);
}

void MireloShopPropItemComponent::Refresh() {
    MireloShopCell::Refresh();
    if (!storeConfig) return;
    const bool forAdvert = storeConfig->price <= 0;
    SetActive(ndWatchAds, forAdvert);
    SetActive(ndPurchase, !forAdvert);
    // The price label is switched through its own node, separately from ndPurchase.
    if (Text* price = lblPrice.Get()) price->node()->SetActive(!forAdvert);
    if (!forAdvert) SetText(lblPrice, std::to_string(static_cast<int>(storeConfig->price)));
}

void MireloShopPropItemComponent::PurchaseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (!storeConfig) return;
    // Works on a copy, so the values stay the same through the calls below whatever happens to the
    // cell's own entry.
    const StoreConfig config = *storeConfig;
    if (config.price <= 0) {
        WatchAdvertFor(config);
        return;
    }
    PlayerMan* player = PlayerMan::Instance();
    const int price = static_cast<int>(config.price);
    // A balance equal to the price is enough: 100 diamonds buy an entry priced 100, while 99 open
    // the diamonds tab.
    if (player->GetDiamonds() < price) {
        MireloShopComponent::CreateAndPop(ShopType_Diamonds);
        return;
    }
    const int item = MireloShopComponent::ItemTypeOf(config.type);
    if (item == ItemType_NONE) return;   // nothing to sell: nothing is taken
    // Paid and granted in one write; the reward dialog only shows what arrived.
    player->Transaction([&] {
        player->AddItem(static_cast<ItemType>(item), config.count);
        player->AddDiamonds(-price, MireloShopComponent::AdvertName(config.type), "item", 1, true);
    });
    const PropConfig* prop = ConfigMan::Instance()->GetPropItemConfig(item);
    GetItemComponent::CreateAndPop(prop ? prop->GetSprite() : nullptr, "+" + std::to_string(config.count), nullptr, 1.2f);
}
