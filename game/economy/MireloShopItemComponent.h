#pragma once
// A diamond-pack cell of the shop: the pack's picture, "+count", the advert face and the "popular"
// badge. A press plays an advert; when it was watched the pack is granted.
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/config/StoreConfig.h"

#include <optional>

class TypeInfo;

class MireloShopItemComponent : public Component {
public:
    static void Reflect(TypeInfo& t);

    Ref<Image> spItem;
    Ref<Text> lblCount;
    Ref<Node> ndWatchAds;
    Ref<Node> ndPopular;
    std::optional<StoreConfig> storeConfig;
    int itemIndex = 0;

    void Init(const StoreConfig& config, int idx);
    void Refresh();
    void PurchaseClicked();
};
