#include "game/economy/MireloShopItemComponent.h"

#include "engine/resources/Reflection.h"
#include "game/economy/MireloShopComponent.h"
#include "game/economy/StoreMan.h"
#include "game/economy/ViewBits.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/Utils.h"

using namespace ViewBits;

void MireloShopItemComponent::Reflect(TypeInfo& t) {
    t.Field("spItem", &MireloShopItemComponent::spItem)
        .Field("lblCount", &MireloShopItemComponent::lblCount)
        .Field("ndWatchAds", &MireloShopItemComponent::ndWatchAds)
        .Field("ndPopular", &MireloShopItemComponent::ndPopular)
        .Handler("PurchaseClicked", &MireloShopItemComponent::PurchaseClicked);
}

void MireloShopItemComponent::Init(const StoreConfig& config, int idx) {
    storeConfig = config;
    itemIndex = idx;
    Refresh();
}

void MireloShopItemComponent::Refresh() {
    node()->SetActive(storeConfig.has_value());
    if (!storeConfig) return;
    SetActive(ndWatchAds, true);
    SetText(lblCount, "+" + std::to_string(storeConfig->count));
    SetPicture(spItem, Utils::GetSpriteFrame("UI", storeConfig->image));
    SetActive(ndPopular, storeConfig->popular);
}

void MireloShopItemComponent::PurchaseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (!storeConfig || storeConfig->type != StoreType_Diamonds) return;
    // The grant needs nothing of this cell: a shop closed during the advert still pays.
    const StoreConfig config = *storeConfig;
    StoreMan::Instance()->CheckAndShowRewardVideo(MireloShopComponent::AdvertName(config.type), [config](bool watched) {
        if (watched) MireloShopComponent::AddItem(config);
    });
}
