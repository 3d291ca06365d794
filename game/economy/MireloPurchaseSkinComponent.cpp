/*
 * Two ways lead to keeping the tried skin, diamonds and a rewarded advert, and both end by setting
 * purchased and calling Close. The flags purchased and watching_ shut out a second payment while
 * an advert runs or after the skin is bought. The close button does not look at them: it closes
 * the offer and reports whatever purchased holds by then.
 */
#include "game/economy/MireloPurchaseSkinComponent.h"

#include "engine/resources/Reflection.h"
#include "game/economy/MireloShopComponent.h"
#include "game/economy/StoreMan.h"
#include "game/economy/ViewBits.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/Utils.h"
#include "game/gameplay/GameMan.h"
#include "game/player/PlayerMan.h"

void MireloPurchaseSkinComponent::Reflect(TypeInfo& t) {
    t.Field("skinImage", &MireloPurchaseSkinComponent::skinImage)
        .Field("lblPrice", &MireloPurchaseSkinComponent::lblPrice)
        .Field("lblInfo", &MireloPurchaseSkinComponent::lblInfo)
        .Handler("OnPurchaseClicked", &MireloPurchaseSkinComponent::OnPurchaseClicked)
        .Handler("OnWatchAdsClicked", &MireloPurchaseSkinComponent::OnWatchAdsClicked)
        .Handler("CloseClicked", &MireloPurchaseSkinComponent::CloseClicked);
}

MireloPurchaseSkinComponent* MireloPurchaseSkinComponent::CreateAndPop(int id, ItemType type,
                                                                       std::function<void(bool)> callback) {
    return Pop([&](MireloPurchaseSkinComponent& dlg) {
        dlg.skinConfigId = id;
        dlg.skinType = type;
        dlg.closeCallback = std::move(callback);
        Utils::UpdateSkin(dlg.skinImage.Get(), id, type);
        ViewBits::SetText(dlg.lblPrice, std::to_string(GameMan::Instance()->GetRandomUnlockDiamonds(type)));
        ViewBits::SetText(dlg.lblInfo, "Try end, purchase the skin?");
    });
}

void MireloPurchaseSkinComponent::OnPurchaseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (purchased || watching_) return;
    PlayerMan* player = PlayerMan::Instance();
    const int price = GameMan::Instance()->GetRandomUnlockDiamonds(skinType);
    // A balance equal to the price is enough: at a price of 300, 300 diamonds buy the skin and 299
    // open the shop. The offer stays open then, so the player can press again after getting more.
    if (player->GetDiamonds() < price) {
        MireloShopComponent::CreateAndPop(ShopType_Diamonds);
        return;
    }
    player->Transaction([&] {
        StoreMan::Instance()->ClaimSkin(skinConfigId, skinType);
        player->AddDiamonds(-price, "purchase_skin", "skin", 1, true);
    });
    // Set before Close, which copies the flag for the callback; the other way round the caller
    // would hear that the skin was not kept.
    purchased = true;
    Close();
}

void MireloPurchaseSkinComponent::OnWatchAdsClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (purchased || watching_) return;
    watching_ = true;
    Ref<MireloPurchaseSkinComponent> self(this);
    // Id and type are copied so that ClaimSkin can run without the dialog.
    const int id = skinConfigId;
    const ItemType type = skinType;
    StoreMan::Instance()->CheckAndShowRewardVideo("purchase_skin", [self, id, type](bool watched) {
        MireloPurchaseSkinComponent* dlg = self.Get();
        // Reset after an unwatched advert too, so that both offer buttons answer again.
        if (dlg) dlg->watching_ = false;
        if (!watched) return;
        StoreMan::Instance()->ClaimSkin(id, type);   // watched: the skin is the player's, whatever the dialog
        if (!dlg) return;
        dlg->purchased = true;
        dlg->Close();
    });
}

void MireloPurchaseSkinComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

void MireloPurchaseSkinComponent::Close() {
    auto then = std::move(closeCallback);
    closeCallback = nullptr;
    // Flag and callback are taken out of the dialog here, so the closing step reads none of its
    // members.
    const bool kept = purchased;
    PopupDialog::Close([then = std::move(then), kept] {
        if (then) then(kept);
    });
}
