#pragma once
// An item cell of the shop: a hint or step-back pack, bought with diamonds (price above 0) or
// collected for an advert. Buying pays and grants in one write of the player record, so a closed
// game never keeps the diamonds without the item; the reward dialog then shows what arrived.
#include "game/economy/MireloShopCell.h"

class MireloShopPropItemComponent : public MireloShopCell {
public:
    static void Reflect(TypeInfo& t);

    Ref<Text> lblPrice;
    Ref<Node> ndPurchase;

    void Refresh() override;
    void PurchaseClicked() override;
};
