/*
 * Keeps a copy of one day's config and draws the cell from it and from the player's last claimed
 * id. Refresh only reads the player record, so the calendar can call it again on its cells after
 * each claim.
 */
#include "game/economy/MireloDailyBonusItemComponent.h"

#include "engine/resources/Reflection.h"
#include "game/economy/ViewBits.h"
#include "game/frame/Utils.h"
#include "game/player/PlayerMan.h"

using namespace ViewBits;

void MireloDailyBonusItemComponent::Reflect(TypeInfo& t) {
    t.Field("ndCount", &MireloDailyBonusItemComponent::ndCount)
        .Field("spItemWithCount", &MireloDailyBonusItemComponent::spItemWithCount)
        .Field("lblCount", &MireloDailyBonusItemComponent::lblCount)
        .Field("ndItem", &MireloDailyBonusItemComponent::ndItem)
        .Field("spItem", &MireloDailyBonusItemComponent::spItem)
        .Field("lblDay", &MireloDailyBonusItemComponent::lblDay)
        .Field("spClaimed", &MireloDailyBonusItemComponent::spClaimed);
}

void MireloDailyBonusItemComponent::InitWith(const DailyBonusConfig& data, int) {
    dailyBonusCfg = data;
    Refresh();
}

void MireloDailyBonusItemComponent::Refresh() {
    if (!dailyBonusCfg) return;
    const DailyBonusConfig& cfg = *dailyBonusCfg;
    // Days are claimed in order, so one id is enough: with 3 as the last claimed id, days 1 to 3
    // carry the mark and day 4 does not.
    if (Image* claimed = spClaimed.Get())
        claimed->node()->SetActive(PlayerMan::Instance()->player.lastClaimDailyBonusId >= cfg.id);
    SetText(lblDay, "Day " + std::to_string(cfg.id));
    auto sprite = Utils::GetSpriteFrame(cfg.GetAtlas(), cfg.GetImage());
    const bool diamonds = cfg.type == ItemType_DIAMOND;
    // Diamonds and other rewards have separate nodes in the view; one of the two is shown, and
    // only that one is filled below.
    SetActive(ndItem, !diamonds);
    SetActive(ndCount, diamonds);
    if (diamonds) {
        SetText(lblCount, "x" + std::to_string(cfg.count));
        SetPicture(spItemWithCount, sprite);
        return;
    }
    float scale = 1;
    if (cfg.type == ItemType_SKIN || cfg.type == ItemType_EGG_SKIN) scale = 0.5f;
    else if (cfg.type == ItemType_HINT || cfg.type == ItemType_STEP_BACK) scale = 0.9f;
    SetPicture(spItem, sprite);
    if (Image* img = spItem.Get()) img->node()->SetLocalScale({scale, scale, scale});
}
