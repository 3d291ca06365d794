#pragma once
// The in-game economy: every control that gives something for watching a rewarded advert goes
// through CheckAndShowRewardVideo, and every grant of diamonds, items and skins (with or without the
// reward dialog) is made here, through PlayerMan's operations. Listens to the advert manager.
//
//   StoreMan::Instance()->Init();                                   // once at start-up
//   StoreMan::Instance()->CheckAndShowRewardVideo("hint", [](bool watched) { if (watched) ...; });
//   StoreMan::Instance()->CheckAndShowRewardVideo("skin_store", nullptr);   // free 50 diamonds
//   StoreMan::Instance()->CheckAndGetRandomMulti("success_multi", [](int multi) { ... });  // 0: not watched
//
// The random forms draw through GameMan (GetDiamondsMulti, GetPassWinMulti) before the advert.
//
// Advert cycle: after the advert's end notice the manager waits 0.5 s (a pay-out may be reported
// late) and then calls the stored callback once, with true when the advert paid out.
#include "game/config/Constant.h"
#include "game/config/ItemConfig.h"
#include "game/config/SkinConfig.h"
#include "engine/core/SceneSingleton.h"
#include "game/player/ABTestType.h"
#include "game/config/ItemType.h"
#include "game/services/AnalyseManager.h"
#include "game/services/IAdListener.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class Sprite;

class StoreMan : public SceneSingleton<StoreMan>, public IAdListener {
public:
    using Action = std::function<void()>;
    using ResultAction = std::function<void(bool watched)>;
    using AmountAction = std::function<void(int amount)>;

    static constexpr int FreeRewardDiamonds = 50;   // a rewarded advert without a caller's reward
    static constexpr float RewardDecisionDelay = 0.5f;

    std::string rewardVideoName;
    ResultAction watchAdsAction;
    bool isRewarded = false;

    // Registers with the advert manager as its listener and analytics helper; harmless twice.
    void Init();

    // --- rewarded adverts
    // Shows a rewarded advert, or answers false at once when none is ready.
    void CheckAndShowRewardVideo(const std::string& rewardName, ResultAction resultAction);
    void OnShowVideoAdBegin() override;
    void OnRewardedVideoFinished(bool isRewarded) override;
    void OnShowVideoAdEnd() override;
    void OnInterstitialAdEnd(const std::string& channelName) override;
    // Adds the experiment groups (Level, then ManRange) to analytics parameters.
    void LogABTest(TrackParams& dict);

    // --- skins
    void ClaimSkin(const SkinConfig& skinCfg, ItemType itemType);
    void ClaimSkin(int skinId, ItemType itemType);
    // Owns and wears the skin and pays for it (the caller checked the balance).
    void OnRandomSkinOwned(const SkinConfig& skinCfg, int unlockDiamonds, ItemType itemType);

    // --- items
    void ClaimItemReward(const ItemConfig& itemCfg, const std::string& rewardName, Action callback);
    void ClaimBoxReward(const BoxConfig& boxConfig);
    void ClaimItem(ItemType type, int count);

    // --- reward dialogs: each grants when the dialog closes, then calls back
    void PopupRewardItemDlg(const ItemConfig& itemCfg, const std::string& rewardName, Action callback);
    void PopupDoubleItemDlg(const ItemConfig& itemCfg, const std::string& rewardName, Action callback);
    void ShowGetProItemDlg(ItemType type, int count, Action end);
    void ShowDiamondsDlg(int count, Action end);

    // --- advert, then the lucky spin; they grant nothing, the caller does (0: not watched)
    void CheckAndGetRandomDiamonds(const std::string& watchName, AmountAction callback);
    void CheckAndGetRandomMulti(const std::string& name, AmountAction callback);
    void CheckAndGetRandomBalls(const std::string& name, AmountAction callback);

private:
    void OnRewardedVideoRewarded();
    // "ABLevel" / "ManRange" / "ABPurchaseSkin2" / "ABNone2" = "g-" + group, when a group is stored.
    static void AddABTestEntry(TrackParams& dict, ABTestType type);
    // Pops the reward dialog; when it cannot be shown the reward is granted at once.
    static void PopupReward(std::shared_ptr<Sprite> sprite, const std::string& text, float scale, Action onClosed);
    // Advert, then the lucky spin to the value drawn beforehand, then `afterSpin(value)`.
    void RandomWithSpin(const std::string& name, int value, std::array<int, 2> range, AmountAction notWatched,
                        AmountAction afterSpin);
};
