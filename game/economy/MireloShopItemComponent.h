#pragma once
// A diamond-pack cell of the shop: the pack's picture, "+count", the advert face and the "popular"
// badge. A press plays an advert; when it was watched the pack is granted.
#include "game/economy/MireloShopCell.h"

class MireloShopItemComponent : public MireloShopCell {
public:
    static void Reflect(TypeInfo& t);

    void Refresh() override;
    void PurchaseClicked() override;
};
