/*
 * Holds one pack's config and draws from it the parts that the shop's cells have in common. A
 * watched advert leads from here to MireloShopComponent::AddItem, which picks the grant by the
 * pack's store type.
 */
#include "game/economy/MireloShopCell.h"

#include "engine/resources/Reflection.h"
#include "game/economy/MireloShopComponent.h"
#include "game/economy/StoreMan.h"
#include "game/economy/ViewBits.h"
#include "game/frame/Utils.h"

using namespace ViewBits;

void MireloShopCell::Reflect(TypeInfo& t) {
    t.Field("spItem", &MireloShopCell::spItem)
        .Field("lblCount", &MireloShopCell::lblCount)
        .Field("ndWatchAds", &MireloShopCell::ndWatchAds)
        .Field("ndPopular", &MireloShopCell::ndPopular);
}

void MireloShopCell::Init(const StoreConfig& config, int idx) {
    storeConfig = config;
    itemIndex = idx;
    // Refresh is virtual, so a derived cell that overrides it gets its own face drawn here as
    // well.
    Refresh();
}

void MireloShopCell::Refresh() {
    // A cell that has no config yet hides its whole node.
    node()->SetActive(storeConfig.has_value());
    if (!storeConfig) return;
    SetText(lblCount, "+" + std::to_string(storeConfig->count));
    if (spItem) SetPicture(spItem, Utils::GetSpriteFrame("UI", storeConfig->image));
    SetActive(ndPopular, storeConfig->popular);
}

void MireloShopCell::WatchAdvertFor(const StoreConfig& config) {
    // The grant needs nothing of this cell: a shop closed during the advert still pays.
    StoreMan::Instance()->CheckAndShowRewardVideo(MireloShopComponent::AdvertName(config.type), [config](bool watched) {
        if (watched) MireloShopComponent::AddItem(config);
    });
}
