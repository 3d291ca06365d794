/*
 * Builds the calendar cells from the config table, then claims the due day after a short delay.
 * ClaimDay works on the player record alone, so it is static and can still serve an advert that
 * ends after the calendar has gone. PopupCurrentReward adds the visible part for both kinds of
 * claim: it refreshes the cells, opens the reward dialog and decides whether the calendar closes
 * behind it.
 */
#include "game/economy/MireloDailyBonusComponent.h"

#include "engine/core/Tweens.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"
#include "game/config/ConfigMan.h"
#include "game/economy/GetItemComponent.h"
#include "game/economy/MireloDailyBonusItemComponent.h"
#include "game/economy/StoreMan.h"
#include "game/economy/ViewBits.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/Utils.h"
#include "game/gameplay/GameMan.h"
#include "game/player/PlayerMan.h"

void MireloDailyBonusComponent::Reflect(TypeInfo& t) {
    t.Field("dailyBonusPrefab", &MireloDailyBonusComponent::dailyBonusPrefab)
        .Field("lblTime", &MireloDailyBonusComponent::lblTime)
        .Field("ndContainer", &MireloDailyBonusComponent::ndContainer)
        .Handler("OnClaimNextDay", &MireloDailyBonusComponent::OnClaimNextDay)
        .Handler("CloseClicked", &MireloDailyBonusComponent::CloseClicked);
}

MireloDailyBonusComponent* MireloDailyBonusComponent::CreateAndPop(std::function<void()> endAction) {
    return Pop([&](MireloDailyBonusComponent& dlg) { dlg.InitWith(std::move(endAction)); });
}

void MireloDailyBonusComponent::InitWith(std::function<void()> endAction) {
    closeAction = std::move(endAction);
    dailyBonusConfigs = ConfigMan::Instance()->dailyBonusList;
    Node* container = ndContainer.Get();
    size_t i = 0;
    // Rows run from 4 down to 0 while i counts up, so the first entry lands at x = 122 * 0 - 244 =
    // -244, y = 120 * (4 - 2) = 240, and the 25th at x = 244, y = -240.
    for (int r = ROW_COUNT - 1; r >= 0; --r) {
        for (int c = 0; c < COL_COUNT; ++c, ++i) {
            // A table shorter than the calendar leaves the last cells empty.
            if (!container || !dailyBonusPrefab || i >= dailyBonusConfigs.size()) continue;
            Node* cell = Resources::Instantiate(dailyBonusPrefab, container);
            if (!cell) continue;
            if (auto* item = cell->GetComponent<MireloDailyBonusItemComponent>())
                item->InitWith(dailyBonusConfigs[i], static_cast<int>(i));
            ViewBits::SetAnchored(cell, {122.f * static_cast<float>(c) - 244.f, 120.f * static_cast<float>(r - 2)});
            ndDailyBonusNodes.emplace_back(cell);
        }
    }
    RefreshAll();
    // Called by hand so that the countdown has its text at once.
    Update();
    // The Ref yields null once the dialog is gone, so a late call claims nothing.
    Ref<MireloDailyBonusComponent> self(this);
    Tweens::DelayedCall(AutoClaimDelay, [self] {
        if (MireloDailyBonusComponent* dlg = self.Get()) dlg->PopupCurrentReward(false);
    }).SetTarget(this);
}

void MireloDailyBonusComponent::RefreshAll() {
    for (const Ref<Node>& n : ndDailyBonusNodes)
        if (Node* cell = n.Get())
            if (auto* item = cell->GetComponent<MireloDailyBonusItemComponent>()) item->Refresh();
}

std::optional<ItemConfig> MireloDailyBonusComponent::ClaimDay(bool watchAds) {
    // An advert skips the waiting time but not the order: both ways claim the last id plus one.
    // When the table has no such day, nothing is stored and the caller gets an empty result.
    if (!watchAds && !GameMan::Instance()->CanClaimDailyBonus()) return std::nullopt;
    PlayerMan* player = PlayerMan::Instance();
    const int next = player->player.lastClaimDailyBonusId + 1;
    const DailyBonusConfig* day = ConfigMan::Instance()->GetDailyBonusConfig(next);
    if (!day) return std::nullopt;
    const ItemConfig item = day->CreateItemCfg();
    // The day and its reward are stored together.
    player->Transaction([&] {
        player->SetLastClaimDailyBonusId(next);
        StoreMan::Instance()->ClaimItemReward(item, "daily_bonus", nullptr);
    });
    return item;
}

void MireloDailyBonusComponent::PopupCurrentReward(bool watchAds) {
    const std::optional<ItemConfig> claimed = ClaimDay(watchAds);
    if (!claimed) return;
    const ItemConfig& item = *claimed;
    // The day is already stored here, so its cell gets the claimed mark before the reward dialog
    // opens.
    RefreshAll();
    Ref<MireloDailyBonusComponent> self(this);
    auto after = [self, watchAds](bool) {
        MireloDailyBonusComponent* dlg = self.Get();
        if (!dlg) return;
        const DailyBonusConfig* last = ConfigMan::Instance()->GetMaxDailyBonus();
        // With 25 as the highest id and day 3 just claimed, the day's own claim leaves the
        // calendar open; an advert claim closes it, and so does any claim of day 25.
        const bool moreToCome = last && PlayerMan::Instance()->player.lastClaimDailyBonusId < last->id;
        // After the day's own claim the player may take one more for an advert, or leave.
        if (!watchAds && moreToCome) return;
        dlg->Close();
    };
    // Without a reward dialog nothing would call after, so it runs here and the calendar still
    // closes when it should.
    if (!GetItemComponent::CreateAndPop(item.GetSprite(), "+" + Utils::GetCommaNum(item.count, false), after))
        after(false);
}

void MireloDailyBonusComponent::OnClaimNextDay() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (watching_) return;
    watching_ = true;
    Ref<MireloDailyBonusComponent> self(this);
    StoreMan::Instance()->CheckAndShowRewardVideo("daily_bonus", [self](bool watched) {
        MireloDailyBonusComponent* dlg = self.Get();
        // Reset before the result is looked at, so an advert that was not watched to the end can
        // be tried again.
        if (dlg) dlg->watching_ = false;
        if (!watched) return;
        if (dlg) {
            dlg->PopupCurrentReward(true);
        } else if (auto item = ClaimDay(true)) {
            // The calendar was closed during the advert: the watched day still arrives.
            GetItemComponent::CreateAndPop(item->GetSprite(), "+" + Utils::GetCommaNum(item->count, false), nullptr);
        }
    });
}

void MireloDailyBonusComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

void MireloDailyBonusComponent::Close() {
    std::function<void()> then = std::move(closeAction);
    // Cleared so that closing twice cannot run the callback twice.
    closeAction = nullptr;
    PopupDialog::Close(std::move(then));
}

void MireloDailyBonusComponent::Update() {
    ViewBits::SetText(lblTime, Utils::GetFormatTime(GameMan::Instance()->GetDailyBonusLeftTimeSec(), false));
}
