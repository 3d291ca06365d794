/*
 * Runs the chest room from set-up to payout. InitWith resets the counters on GameMan and builds
 * the grid of chests. A tapped chest spends a key, draws its reward and sends "OpenKeyBox", which
 * makes the room count it and refresh its buttons. Diamonds only add up in giftDiamonds meanwhile;
 * leaving hands that sum to ShowClaimAnim, which grants it and then closes the room.
 */
#include "game/economy/BoxComponent.h"

#include "engine/core/Tweens.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"
#include "game/economy/BoxItemComponent.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/StoreMan.h"
#include "game/economy/ViewBits.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/gameplay/GameMan.h"
#include "game/player/PlayerMan.h"

using namespace ViewBits;

namespace {
BoxItemComponent* ChestOf(const Ref<Node>& n) { return n ? n->GetComponent<BoxItemComponent>() : nullptr; }
}  // namespace

void BoxComponent::Reflect(TypeInfo& t) {
    t.Field("ndContainer", &BoxComponent::ndContainer)
        .Field("ndWatchAds", &BoxComponent::ndWatchAds)
        .Field("spTopReward", &BoxComponent::spTopReward)
        .Field("ndAllCompleted", &BoxComponent::ndAllCompleted)
        .Field("ndClose", &BoxComponent::ndClose)
        .Field("endEffect", &BoxComponent::endEffect)
        .Field("ndOpenBoxTips", &BoxComponent::ndOpenBoxTips)
        .Field("keyIcons", &BoxComponent::keyIcons)
        .Field("diamondPrefab", &BoxComponent::diamondPrefab)
        .Field("effectPos", &BoxComponent::effectPos)
        .Field("effectCount", &BoxComponent::effectCount)
        .Handler("WatchAdsClicked", &BoxComponent::WatchAdsClicked)
        .Handler("CloseClicked", &BoxComponent::CloseClicked)
        .Handler("AllCompletedClicked", &BoxComponent::AllCompletedClicked);
}

BoxComponent* BoxComponent::CreateAndPop(std::function<void()> callback) {
    return Pop([&](BoxComponent& dlg) { dlg.InitWith(std::move(callback)); });
}

void BoxComponent::Awake() {
    instance = this;
    TTEventDispatcher::Instance()->AddEventListener("OpenKeyBox", this, &BoxComponent::OnOpenKeyBox);
}

void BoxComponent::OnDestroy() {
    // Another room may have registered itself since, so the shared pointer is cleared only while
    // it still points here.
    if (instance.Get() == this) instance = nullptr;
    if (TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance()->RemoveEventListener("OpenKeyBox", this, &BoxComponent::OnOpenKeyBox);
}

void BoxComponent::InitWith(std::function<void()> callback) {
    GameMan* game = GameMan::Instance();
    game->giftDiamonds = 0;
    closeAction = std::move(callback);
    configs = game->GetBoxRewards();
    game->boxConfigs = configs;
    game->unlockBoxCount = 0;
    if (!configs.empty()) {
        SetPicture(spTopReward, configs.front().GetSprite());
        // A diamond picture is drawn at twice the size of the other rewards.
        const float scale = configs.front().type == ItemType_DIAMOND ? 2.f : 1.f;
        if (Image* top = spTopReward.Get()) top->node()->SetLocalScale({scale, scale, scale});
    }
    game->currentKeyCount = KEY_COUNT;
    SetActive(ndWatchAds, false);
    if (Node* container = ndContainer.Get()) {
        // The grid is centred on the container: indexes 0, 1 and 2 give x of -193, 0 and 193, and
        // y of -192, 0 and 192.
        for (int c = 0; c < COL_COUNT; ++c) {
            for (int r = 0; r < ROW_COUNT; ++r) {
                Node* chest = Resources::Instantiate(AppConstant::GamePrefix + kChestPath, container);
                if (!chest) continue;
                SetAnchored(chest, {static_cast<float>(c - 1) * 193.f, static_cast<float>(r - 1) * 192.f});
                if (auto* box = chest->GetComponent<BoxItemComponent>()) box->SetClosed();
                cells.emplace_back(chest);
            }
        }
    }
    // Must follow the loop above, because it also sets the advert mark of each chest in cells;
    // with three keys in hand all those marks are hidden.
    UpdateKey();
    SetActive(ndClose, false);
    SetActive(ndOpenBoxTips, true);
}

// The chest takes its key before it sends the event, so UpdateKey already sees the lower key
// count.
void BoxComponent::OnOpenKeyBox(const TTEvent&) {
    GameMan::Instance()->unlockBoxCount += 1;
    UpdateKey();
}

// Derives the whole display from the key and chest counts, so it can be called after any change to
// them. Leaving is offered only without keys. When each key has opened a chest, the keys run out
// at 3, 6 and 9 opened chests: the first two times the advert button appears, the last time
// ndAllCompleted takes its place.
void BoxComponent::UpdateKey() {
    GameMan* game = GameMan::Instance();
    const bool noKey = game->currentKeyCount <= 0;
    SetActive(ndWatchAds, false);
    SetActive(ndAllCompleted, false);
    if (noKey) {
        SetActive(game->unlockBoxCount >= COL_COUNT * ROW_COUNT ? ndAllCompleted : ndWatchAds, true);
        SetActive(ndOpenBoxTips, false);
        SetActive(ndClose, true);
    } else {
        SetActive(ndOpenBoxTips, true);
        SetActive(ndClose, false);
    }
    for (size_t i = 0; i < keyIcons.size(); ++i) SetActive(keyIcons[i], static_cast<int>(i) < game->currentKeyCount);
    // A chest sets its opened flag before the event arrives, so the one opened with the last key
    // gets no advert mark.
    for (const Ref<Node>& n : cells)
        if (BoxItemComponent* chest = ChestOf(n)) SetActive(chest->ndWatchAds, noKey && !chest->opened);
}

// Sets the key count to three rather than adding to it, so it is meant for a player who has none
// left. A request made while an advert is running or the diamonds are being paid out is ignored.
void BoxComponent::WatchForKeys(const std::string& rewardName) {
    if (isWatching || isClaiming) return;
    isWatching = true;
    // The room may be destroyed while the advert plays; the weak handle lets the callback notice
    // this and leave the key count alone.
    Ref<BoxComponent> self(this);
    StoreMan::Instance()->CheckAndShowRewardVideo(rewardName, [self](bool watched) {
        BoxComponent* room = self.Get();
        if (!room) return;
        // Cleared before the result is looked at, so an advert broken off can be tried again.
        room->isWatching = false;
        if (!watched) return;
        GameMan::Instance()->currentKeyCount = KEY_COUNT;
        room->UpdateKey();
    });
}

void BoxComponent::WatchAdsClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    WatchForKeys("get_new_key");
}

void BoxComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // The sum is read here once and passed by value; diamonds added to giftDiamonds later would
    // not be paid out.
    ShowClaimAnim(GameMan::Instance()->giftDiamonds, [self = Ref<BoxComponent>(this)] {
        if (BoxComponent* room = self.Get()) room->Close();
    });
}

void BoxComponent::AllCompletedClicked() { CloseClicked(); }

void BoxComponent::ShowClaimAnim(int rewardDiamonds, std::function<void()> endAction) {
    if (isClaiming) return;
    // Stays set for the rest of the room's life, so a second tap on a leaving button neither
    // grants the diamonds again nor starts another flight.
    isClaiming = true;
    auto grant = [rewardDiamonds] { PlayerMan::Instance()->AddDiamonds(rewardDiamonds, "pass", "none", 0, true); };
    Node* target = endEffect.Get();
    if (!diamondPrefab || !target) {
        // Nothing to fly: the diamonds must still arrive.
        grant();
        if (endAction) endAction();
        return;
    }
    auto* coins = node()->AddComponent<CoinsManager>();
    // The coins must exist before AddCoins, which can only fly those already waiting in the queue.
    coins->Init(FlightCoins, node(), diamondPrefab);
    Vec3 from = node()->GetPosition();
    // effectPos is the sum of the opened chests' positions, so dividing by their number gives the
    // middle: chests at x = 100 and x = 300 start the coins at 200. With no chest opened, the
    // coins start at the room's own position and the division by zero is avoided.
    if (effectCount > 0) from = effectPos * (1.f / static_cast<float>(effectCount));
    Ref<BoxComponent> self(this);
    // The grant runs at the first landing, the closing step at the last. Ten coins take 0.76 s, so
    // with the 0.5 s pause endAction runs about 1.26 s after the tap.
    coins->AddCoins(from, target->GetPosition(), FlightCoins, grant, [self, endAction = std::move(endAction)] {
        if (BoxComponent* room = self.Get())
            Tweens::DelayedCall(AfterFlight, [endAction] { if (endAction) endAction(); }).SetTarget(room);
    });
}

void BoxComponent::Close() {
    // Moved out and then emptied, since a moved-from function has no defined content; a second
    // Close thus passes on an empty callback instead of the old one.
    auto then = std::move(closeAction);
    closeAction = nullptr;
    PopupDialog::Close(std::move(then));
}
