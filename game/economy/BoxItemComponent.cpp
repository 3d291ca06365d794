/*
 * Opens one chest on a tap and shows what was in it. The chests share the key count and the
 * diamond sum on GameMan, while skins and items go to StoreMan at once. Each opened chest also
 * adds its position to the room's totals, from which the room works out where the coins start. The
 * "OpenKeyBox" event comes after these changes, so the room refreshes from finished values.
 */
#include "game/economy/BoxItemComponent.h"

#include "engine/core/Tweens.h"
#include "engine/resources/Reflection.h"
#include "game/economy/BoxComponent.h"
#include "game/economy/StoreMan.h"
#include "game/economy/ViewBits.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/gameplay/GameMan.h"

using namespace ViewBits;

void BoxItemComponent::Reflect(TypeInfo& t) {
    t.Field("ndItem", &BoxItemComponent::ndItem)
        .Field("ndBox", &BoxItemComponent::ndBox)
        .Field("sprItem", &BoxItemComponent::sprItem)
        .Field("lbCount", &BoxItemComponent::lbCount)
        .Field("ndWatchAds", &BoxItemComponent::ndWatchAds)
        .Handler("BoxClicked", &BoxItemComponent::BoxClicked);
}

void BoxItemComponent::SetClosed() {
    opened = false;
    SetActive(ndItem, false);
    SetActive(ndBox, true);
}

void BoxItemComponent::BoxClicked() {
    if (opened) return;
    BoxComponent* room = BoxComponent::instance.Get();
    GameMan* game = GameMan::Instance();
    if (game->currentKeyCount <= 0) {
        AudioPlayer::Instance()->PlayEffectByKey("button");
        if (room) room->WatchForKeys("get_new_key_2");
        return;
    }
    // Once the payout runs, its diamond sum is fixed, so diamonds from a chest opened now would be
    // lost. The branch above needs no such check because WatchForKeys makes it itself.
    if (room && room->isClaiming) return;
    game->currentKeyCount -= 1;
    PlayFlyBoxAnim();
}

void BoxItemComponent::PlayFlyBoxAnim() {
    GameMan* game = GameMan::Instance();
    const std::optional<BoxConfig> reward = game->RandomBox();
    if (!reward) return;   // nothing left to draw: the chest stays shut
    opened = true;
    data = reward;
    SetActive(ndBox, false);
    SetActive(ndItem, true);
    SetActive(ndWatchAds, false);
    SetPicture(sprItem, reward->GetSprite());
    Image* picture = sprItem.Get();
    float scale = 1;
    if (reward->type == ItemType_DIAMOND) {
        game->giftDiamonds += reward->count;   // added when the room is left
    } else if (reward->type == ItemType_SKIN || reward->type == ItemType_EGG_SKIN || reward->type == ItemType_WALL_SKIN) {
        // Skins are shown without a count, and their picture is moved by 20 along y.
        if (Text* count = lbCount.Get()) count->node()->SetActive(false);
        if (picture)
            if (auto* rect = picture->node()->GetComponent<RectTransform>())
                rect->SetAnchoredPosition(rect->anchoredPosition - Vec2{0, 20});
        StoreMan::Instance()->ClaimBoxReward(*reward);
        scale = 0.8f;
    } else if (reward->type >= ItemType_HINT && reward->type <= 20) {
        StoreMan::Instance()->ClaimBoxReward(*reward);
        scale = 0.8f;
    }
    // Must come before PlayOpen, which takes the picture's current scale as the size to grow to.
    if (picture) picture->node()->SetLocalScale({scale, scale, scale});
    SetText(lbCount, "X" + std::to_string(reward->count));
    AudioPlayer::Instance()->PlayEffectByKey("chest_opened");
    if (BoxComponent* room = BoxComponent::instance.Get()) {
        // Adds to a running sum; the room divides by effectCount when it is left, so both must
        // change together.
        room->effectPos = room->effectPos + node()->GetPosition();
        room->effectCount += 1;
    }
    TTEventDispatcher::Instance()->DispatchEvent("OpenKeyBox");
    PlayOpen();
}

void BoxItemComponent::PlayOpen() {
    Image* picture = sprItem.Get();
    if (!picture) return;
    Node* n = picture->node();
    // Read before the picture is shrunk, as it is the end value of the tween: a reward shown at
    // 0.8 starts at 0.16 and springs back to 0.8.
    const Vec3 to = n->GetLocalScale();
    n->SetLocalScale({0.2f * to.x, 0.2f * to.y, 1});
    open_.Kill();
    open_ = Tweens::Scale(n, to, 0.25f).SetEase(Ease::OutBack);
}
