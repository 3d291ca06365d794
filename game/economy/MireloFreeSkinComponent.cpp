/*
 * Shows one skin and, once a rewarded advert was watched, puts it on the player for trial. A
 * reward dialog then confirms it, and the end of that dialog closes this offer. The close button
 * goes straight to Close without a trial; on both ways closeCallback is handed to the dialog's
 * closing and runs last.
 */
#include "game/economy/MireloFreeSkinComponent.h"

#include "engine/resources/Reflection.h"
#include "game/economy/GetItemComponent.h"
#include "game/economy/StoreMan.h"
#include "game/economy/ViewBits.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/Utils.h"
#include "game/player/PlayerMan.h"

void MireloFreeSkinComponent::Reflect(TypeInfo& t) {
    t.Field("skinImage", &MireloFreeSkinComponent::skinImage)
        .Field("lblFreeSkin", &MireloFreeSkinComponent::lblFreeSkin)
        .Handler("OnClaimClicked", &MireloFreeSkinComponent::OnClaimClicked)
        .Handler("CloseClicked", &MireloFreeSkinComponent::CloseClicked);
}

MireloFreeSkinComponent* MireloFreeSkinComponent::CreateAndPop(const SkinConfig& config, std::function<void()> callback) {
    return Pop([&](MireloFreeSkinComponent& dlg) {
        dlg.closeCallback = std::move(callback);
        dlg.skinConfig = config;
        Utils::UpdateSkin(dlg.skinImage.Get(), config.id, config.itemType);
        ViewBits::SetText(dlg.lblFreeSkin, "Try New Skin!");
    });
}

void MireloFreeSkinComponent::OnClaimClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (watching_) return;
    watching_ = true;
    Ref<MireloFreeSkinComponent> self(this);
    // Copied because the dialog may be gone when the advert ends; the watched skin is put on trial
    // all the same.
    const SkinConfig skin = skinConfig;
    StoreMan::Instance()->CheckAndShowRewardVideo("free_claim_skin", [self, skin](bool watched) {
        MireloFreeSkinComponent* dlg = self.Get();
        if (dlg) dlg->watching_ = false;
        if (!watched) return;   // the offer stays
        PlayerMan* player = PlayerMan::Instance();
        const auto kind = static_cast<ItemType>(skin.itemType);
        // One transaction, so the trial and the skin being worn are stored together and never one
        // without the other.
        player->Transaction([&] {
            player->SetTrySkinId(skin.id, kind);
            player->SetCurrentSkinId(skin.id, kind, false);
        });
        auto closeOffer = [self](bool) {
            if (MireloFreeSkinComponent* offer = self.Get()) offer->Close();
        };
        // If the reward dialog cannot be made, the offer has to be closed here, or it would stay
        // open with its skin already given.
        if (!GetItemComponent::CreateAndPop(Utils::GetSpriteFrame("SkinsUI", skin.image), "Try Skin", closeOffer))
            closeOffer(false);
    });
}

void MireloFreeSkinComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

void MireloFreeSkinComponent::Close() {
    std::function<void()> then = std::move(closeCallback);
    closeCallback = nullptr;
    PopupDialog::Close(std::move(then));
}
