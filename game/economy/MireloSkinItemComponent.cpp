/*
 * Draws one skin cell from the player's record and passes a press on to it. Init stores the skin
 * and ends in Refresh, which works out ownership and the worn mark anew each time instead of
 * caching them. Awake and OnDestroy bracket the "UpdateSkin" subscription that triggers later
 * refreshes. The page also drives the mark directly through SetSelectShown while it flashes.
 */
#include "game/economy/MireloSkinItemComponent.h"

#include "engine/resources/Reflection.h"
#include "game/economy/ViewBits.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/frame/Utils.h"
#include "game/player/PlayerMan.h"

void MireloSkinItemComponent::Reflect(TypeInfo& t) {
    t.Field("spSelect", &MireloSkinItemComponent::spSelect)
        .Field("spSkin", &MireloSkinItemComponent::spSkin)
        .Field("spLock", &MireloSkinItemComponent::spLock)
        .Handler("SkinClicked", &MireloSkinItemComponent::SkinClicked);
}

void MireloSkinItemComponent::Awake() {
    TTEventDispatcher::Instance()->AddEventListener("UpdateSkin", this, &MireloSkinItemComponent::OnUpdateSkin);
}

void MireloSkinItemComponent::OnDestroy() {
    if (TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance()->RemoveEventListener("UpdateSkin", this, &MireloSkinItemComponent::OnUpdateSkin);
}

void MireloSkinItemComponent::Init(const SkinConfig& skin, int index, ItemType type) {
    skinConfig = skin;
    itemIndex = index;
    itemType = type;
    if (Image* picture = spSkin.Get()) {
        picture->sprite = Utils::GetSpriteFrame("SkinsUI", skin.image);
        // An image without a sprite is hidden rather than drawn blank.
        picture->node()->SetActive(picture->sprite != nullptr);
    }
    Refresh();
}

bool MireloSkinItemComponent::Owned() const {
    return skinConfig && PlayerMan::Instance()->HasSkin(skinConfig->id, itemType);
}

void MireloSkinItemComponent::SetSelectShown(bool shown) {
    if (Image* mark = spSelect.Get()) mark->node()->SetActive(shown);
}

void MireloSkinItemComponent::Refresh() {
    // A cell that was never given a skin hides itself entirely.
    node()->SetActive(skinConfig.has_value());
    if (!skinConfig) return;
    const bool owned = Owned();
    if (Image* picture = spSkin.Get()) picture->color = owned ? OwnedColor : LockedColor;
    if (Image* lock = spLock.Get()) lock->node()->SetActive(false);
    SetSelectShown(owned && PlayerMan::Instance()->GetCurrentSkinId(itemType) == skinConfig->id);
}

void MireloSkinItemComponent::SkinClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // Owned is false without a skin, so skinConfig is known to be set below.
    if (!Owned()) return;
    PlayerMan::Instance()->SetCurrentSkinId(skinConfig->id, itemType, true);
}
