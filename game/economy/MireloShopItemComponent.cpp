/*
 * Adds two things to the shared shop cell: Refresh shows the advert face once an entry is set, and
 * PurchaseClicked starts an advert through WatchAdvertFor, ignoring entries that are not diamonds.
 */
#include "game/economy/MireloShopItemComponent.h"

#include "engine/resources/Reflection.h"
#include "game/economy/ViewBits.h"
#include "game/frame/AudioPlayer.h"

void MireloShopItemComponent::Reflect(TypeInfo& t) {
    MireloShopCell::Reflect(t);
    t.Handler("PurchaseClicked", &MireloShopItemComponent::PurchaseClicked);
}

void MireloShopItemComponent::Refresh() {
    MireloShopCell::Refresh();
    if (storeConfig) ViewBits::SetActive(ndWatchAds, true);
}

void MireloShopItemComponent::PurchaseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (storeConfig && storeConfig->type == StoreType_Diamonds) WatchAdvertFor(*storeConfig);
}
