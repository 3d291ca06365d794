#pragma once
// The daily bonus ("Prefabs/DailyBonus"): 25 days on a 5 × 5 calendar, claimed in order, one when
// 24 hours have passed since the last claim and one more at any time for a rewarded advert. Opened
// by GameMan::CheckDailyBonus when a day is due; half a second after it opens, the due day is
// claimed by itself. A claim stores the day and its reward in one write of the player record (a
// game closed under the reward dialog keeps both), and the reward dialog shows what arrived.
//
//   MireloDailyBonusComponent::CreateAndPop([] { /* closed */ });
#include "engine/core/Tween.h"
#include "engine/render/Text.h"
#include "game/config/DailyBonusConfig.h"
#include "game/frame/PopupDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Prefab;
class TypeInfo;

class MireloDailyBonusComponent : public PopupDialog<MireloDailyBonusComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/DailyBonus";
    static constexpr int COL_COUNT = 5;
    static constexpr int ROW_COUNT = 5;
    static constexpr float AutoClaimDelay = 0.5f;
    static void Reflect(TypeInfo& t);

    std::shared_ptr<Prefab> dailyBonusPrefab;
    Ref<Text> lblTime;
    Ref<Node> ndContainer;
    std::vector<Ref<Node>> ndDailyBonusNodes;
    std::vector<DailyBonusConfig> dailyBonusConfigs;
    std::function<void()> closeAction;

    static MireloDailyBonusComponent* CreateAndPop(std::function<void()> endAction);
    void InitWith(std::function<void()> endAction);
    void RefreshAll();
    // Claims the next day when it is due (or, with watchAds, at once) and shows its reward.
    void PopupCurrentReward(bool watchAds);

    // Stores the next day as claimed with its reward, when due (or at once with watchAds).
    static std::optional<ItemConfig> ClaimDay(bool watchAds);

    void OnClaimNextDay();
    void CloseClicked();
    // Closes the dialog, then runs closeAction.
    void Close();

protected:
    void Update() override;   // the live countdown

private:
    bool watching_ = false;   // an advert for the next day is running
};
