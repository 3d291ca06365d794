#pragma once
// What the shop's two cells share: the picture, "+count", the advert face, the "popular" badge, and
// the advert that grants the pack once it was watched. MireloShopItemComponent (a diamond pack) and
// MireloShopPropItemComponent (an item pack, for diamonds or an advert) add their own faces.
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/config/StoreConfig.h"

#include <optional>

class TypeInfo;

class MireloShopCell : public Component {
public:
    static void Reflect(TypeInfo& t);

    Ref<Image> spItem;     // optional
    Ref<Text> lblCount;
    Ref<Node> ndWatchAds;
    Ref<Node> ndPopular;
    std::optional<StoreConfig> storeConfig;
    int itemIndex = 0;

    void Init(const StoreConfig& config, int idx);
    virtual void Refresh();
    virtual void PurchaseClicked() = 0;

protected:
    // Plays the pack's advert; the pack is granted when it was watched, even if the shop closed meanwhile.
    static void WatchAdvertFor(const StoreConfig& config);
};
