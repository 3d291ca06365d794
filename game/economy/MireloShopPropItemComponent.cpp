#include "game/economy/MireloShopPropItemComponent.h"

#include "engine/resources/Reflection.h"
#include "game/config/ConfigMan.h"
#include "game/economy/GetItemComponent.h"
#include "game/economy/MireloShopComponent.h"
#include "game/economy/StoreMan.h"
#include "game/economy/ViewBits.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/Utils.h"
#include "game/player/PlayerMan.h"

using namespace ViewBits;

void MireloShopPropItemComponent::Reflect(TypeInfo& t) {
    t.Field("spItem", &MireloShopPropItemComponent::spItem)
        .Field("lblCount", &MireloShopPropItemComponent::lblCount)
        .Field("lblPrice", &MireloShopPropItemComponent::lblPrice)
        .Field("ndWatchAds", &MireloShopPropItemComponent::ndWatchAds)
        .Field("ndPurchase", &MireloShopPropItemComponent::ndPurchase)
        .Field("ndPopular", &MireloShopPropItemComponent::ndPopular)
        .Handler("PurchaseClicked", &MireloShopPropItemComponent::PurchaseClicked);
}

void MireloShopPropItemComponent::Init(const StoreConfig& config, int idx) {
    storeConfig = config;
    itemIndex = idx;
    Refresh();
}

void MireloShopPropItemComponent::Refresh() {
    node()->SetActive(storeConfig.has_value());
    if (!storeConfig) return;
    const bool forAdvert = storeConfig->price <= 0;
    SetActive(ndWatchAds, forAdvert);
    SetActive(ndPurchase, !forAdvert);
    if (Text* price = lblPrice.Get()) price->node()->SetActive(!forAdvert);
    if (!forAdvert) SetText(lblPrice, std::to_string(static_cast<int>(storeConfig->price)));
    SetText(lblCount, "+" + std::to_string(storeConfig->count));
    if (spItem) SetPicture(spItem, Utils::GetSpriteFrame("UI", storeConfig->image));
    SetActive(ndPopular, storeConfig->popular);
}

void MireloShopPropItemComponent::PurchaseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (!storeConfig) return;
    const StoreConfig config = *storeConfig;
    if (config.price <= 0) {
        StoreMan::Instance()->CheckAndShowRewardVideo(MireloShopComponent::AdvertName(config.type),
                                                      [config](bool watched) {
                                                          if (watched) MireloShopComponent::AddItem(config);
                                                      });
        return;
    }
    PlayerMan* player = PlayerMan::Instance();
    const int price = static_cast<int>(config.price);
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
