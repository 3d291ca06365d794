#pragma once
// An item cell of the shop: a hint or step-back pack, bought with diamonds (price above 0) or
// collected for an advert. Buying pays and grants in one write of the player record, so a closed
// game never keeps the diamonds without the item; the reward dialog then shows what arrived.
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/config/StoreConfig.h"

#include <optional>

class TypeInfo;

class MireloShopPropItemComponent : public Component {
public:
    static void Reflect(TypeInfo& t);

    Ref<Image> spItem;     // optional
    Ref<Text> lblCount;
    Ref<Text> lblPrice;
    Ref<Node> ndWatchAds;
    Ref<Node> ndPurchase;
    Ref<Node> ndPopular;
    std::optional<StoreConfig> storeConfig;
    int itemIndex = 0;

    void Init(const StoreConfig& config, int idx);
    void Refresh();
    void PurchaseClicked();
};
