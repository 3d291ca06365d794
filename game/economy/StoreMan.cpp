/*
 * Runs rewarded adverts and pays out diamonds, items and skins through PlayerMan. A request stores
 * its name and callback; the advert manager's begin, finished and end notices then lead to one
 * delayed decision, which answers the callback or, when none was given, pays the built-in
 * diamonds. One name and one callback are held, so the state describes a single pending advert.
 * The dialog forms put the grant into the dialog's close callback. The random forms receive a
 * value drawn before the advert, so the spin presents a result and does not choose it.
 */
#include "game/economy/StoreMan.h"

#include "engine/core/Tween.h"
#include "engine/platform/Log.h"
#include "game/config/AppConstant.h"
#include "game/config/ConfigMan.h"
#include "game/economy/GetItemComponent.h"
#include "game/economy/LuckySpinComponent.h"
#include "game/frame/Utils.h"
#include "game/gameplay/GameMan.h"
#include "game/player/PlayerMan.h"
#include "game/services/AdsManager.h"

#include <utility>

void StoreMan::Init() {
    AdsManager* ads = AdsManager::Instance();
    ads->SetAdListener(this);
    // The hook looks the instance up on each call instead of capturing this, so it does not depend
    // on the object that ran Init.
    ads->logABTest = [](TrackParams& params) { StoreMan::Instance()->LogABTest(params); };
}

// ---- rewarded adverts ---------------------------------------------------------------------------

void StoreMan::CheckAndShowRewardVideo(const std::string& rewardName, ResultAction resultAction) {
    // Kept beyond this call because the pay-out step uses it for tracking and for the diamond
    // reason. It is replaced even when no advert is ready.
    rewardVideoName = rewardName;
    AdsManager* ads = AdsManager::Instance();
    if (ads->IsRewardVideoReady()) {
        AnalyseManager::Instance()->TrackEvent("WatchRVRate", {{"result", "win"}});
        // Stored before the advert is shown, so notices find it in place. A null action is stored
        // as well: it replaces an earlier callback and later selects the free diamonds.
        watchAdsAction = std::move(resultAction);
        ads->ShowRewardVideoAd(node()->name);
    } else {
        AnalyseManager::Instance()->TrackEvent("WatchRVRate", {{"result", "fail"}});
        // This answer comes synchronously, before the method returns, and leaves the stored
        // callback untouched.
        if (resultAction) resultAction(false);
    }
}

void StoreMan::OnShowVideoAdBegin() {
    Log::Debug("OnShowVideoAdBegin");
    // Drops the result of an earlier advert, so that only a pay-out reported after this point
    // counts.
    isRewarded = false;
}

void StoreMan::OnRewardedVideoFinished(bool rewarded) {
    Log::Debug(std::string("OnRewardedVideoFinished:") + (rewarded ? "True" : "False"));
    // Only records the result; the pay-out itself waits for the delayed decision that the end
    // notice schedules.
    isRewarded = rewarded;
}

void StoreMan::OnShowVideoAdEnd() {
    Log::Debug("OnShowVideoAdEnd");
    // The SDK may report the pay-out after the end notice: decide a moment later.
    Tweens::DelayedCall(RewardDecisionDelay, [this] {
        // The flag is read when the timer fires, not when the end notice arrives, so a pay-out
        // reported 0.3 s after the end still counts.
        if (isRewarded) {
            OnRewardedVideoRewarded();
            // Spending the flag keeps a repeated end notice from paying for the same advert again.
            isRewarded = false;
        } else if (watchAdsAction) {
            // Cleared before the call, so a callback that starts another advert keeps its own.
            ResultAction action = std::move(watchAdsAction);
            // A moved-from std::function has an unspecified value, so it is emptied explicitly;
            // the checks for a waiting callback rely on that.
            watchAdsAction = nullptr;
            action(false);
        }
    }).SetTarget(this);
}

void StoreMan::OnInterstitialAdEnd(const std::string&) {}

// Reached only from the delayed decision, with the advert paid out. Tracking and the advert count
// come first, so they happen with or without a callback and are done before the caller's code
// runs.
void StoreMan::OnRewardedVideoRewarded() {
    TrackParams params{{"name", rewardVideoName}, {"game", AppConstant::CurrentGameName}};
    AddABTestEntry(params, ABTestType_Level);
    AddABTestEntry(params, ABTestType_ManRange);
    AnalyseManager::Instance()->TrackEvent("WatchRVSource", params);
    PlayerMan::Instance()->AddRewardedAdCount();

    if (watchAdsAction) {
        ResultAction action = std::move(watchAdsAction);
        watchAdsAction = nullptr;
        action(true);   // the caller grants its own reward
        return;
    }
    // A free-diamonds button passes no callback: the advert itself pays 50 diamonds.
    const std::string reason = "reward_video_" + rewardVideoName;
    // The reason is a copy made before the dialog opens, since a new advert request could replace
    // rewardVideoName before it closes. For "skin_store" it reads "reward_video_skin_store".
    PopupReward(Utils::GetSpriteFrame("UI", "carrot", false), "+" + std::to_string(FreeRewardDiamonds), 1, [reason] {
        PlayerMan::Instance()->AddDiamonds(FreeRewardDiamonds, reason, "none", 0, true);
    });
}

// Reached through the hook set in Init, which gives the advert manager's parameters the same two
// entries as the WatchRVSource event.
void StoreMan::LogABTest(TrackParams& dict) {
    AddABTestEntry(dict, ABTestType_Level);
    AddABTestEntry(dict, ABTestType_ManRange);
}

void StoreMan::AddABTestEntry(TrackParams& dict, ABTestType type) {
    const std::string group = PlayerMan::Instance()->GetRealGroup(type);
    // Without a stored group the key is left out altogether rather than sent with an empty value.
    if (group.empty()) return;
    std::string key;
    switch (type) {
        case ABTestType_Level: key = "ABLevel"; break;
        case ABTestType_ManRange: key = "ManRange"; break;
        case ABTestType_PurchaseSkin2: key = "ABPurchaseSkin2"; break;
        default: key = "ABNone2"; break;
    }
    // Appended without looking for an existing key, so adding the same type twice leaves two
    // entries. Group "1" for ABTestType_Level gives "ABLevel" with "g-1".
    dict.emplace_back(key, "g-" + group);
}

// ---- skins ----------------------------------------------------------------------------------------

void StoreMan::ClaimSkin(const SkinConfig& skinCfg, ItemType itemType) { ClaimSkin(skinCfg.id, itemType); }

void StoreMan::ClaimSkin(int skinId, ItemType itemType) {
    PlayerMan* player = PlayerMan::Instance();
    // Claiming and wearing go into one transaction. The lambda captures locals by reference, so it
    // must run before this method returns.
    player->Transaction([&] {
        player->SetClaimedSkin(skinId, itemType);
        player->SetCurrentSkinId(skinId, itemType, true);
    });
    AnalyseManager::Instance()->TrackEvent("ClaimSkin" + GameMan::GetItemName(itemType), {{"skinId", std::to_string(skinId)}});
}

void StoreMan::OnRandomSkinOwned(const SkinConfig& skinCfg, int unlockDiamonds, ItemType itemType) {
    PlayerMan* player = PlayerMan::Instance();
    player->Transaction([&] {   // paid and owned in one write
        player->SetClaimedSkin(skinCfg.id, itemType);
        player->SetCurrentSkinId(skinCfg.id, itemType, true);
        // The price is passed as a negative amount: a skin for 300 diamonds adds -300. Nothing
        // here compares it with the balance.
        player->AddDiamonds(-unlockDiamonds, "random_skin", "skin", 1, true);
    });
    AnalyseManager::Instance()->TrackEvent("RandomGetSkin" + GameMan::GetItemName(itemType),
                                           {{"skinId", std::to_string(skinCfg.id)}});
}

// ---- items ----------------------------------------------------------------------------------------

void StoreMan::ClaimItemReward(const ItemConfig& itemCfg, const std::string& rewardName, Action callback) {
    switch (itemCfg.type) {
        case ItemType_DIAMOND: PlayerMan::Instance()->AddDiamonds(itemCfg.count, rewardName, "", 0, true); break;
        // For the skin types extra carries the skin id, and count is not used.
        case ItemType_SKIN:
        case ItemType_EGG_SKIN:
        case ItemType_WALL_SKIN: ClaimSkin(itemCfg.extra, static_cast<ItemType>(itemCfg.type)); break;
        case ItemType_HINT:
        case ItemType_STEP_BACK: ClaimItem(static_cast<ItemType>(itemCfg.type), itemCfg.count); break;
        // Types without a case grant nothing, yet the callback below still runs, so a caller
        // waiting for it goes on.
        default: break;
    }
    if (callback) callback();
}

void StoreMan::ClaimBoxReward(const BoxConfig& boxConfig) {
    switch (boxConfig.type) {
        case ItemType_DIAMOND: PlayerMan::Instance()->AddDiamonds(boxConfig.count, "box_reward", "", 0, true); break;
        case ItemType_SKIN:
        case ItemType_EGG_SKIN:
        case ItemType_WALL_SKIN:
            // Here the skin comes from a pointer that may be null. The type alone cannot name a
            // skin, so that case grants nothing and is logged.
            if (boxConfig.skinConfig) ClaimSkin(*boxConfig.skinConfig, static_cast<ItemType>(boxConfig.type));
            else Log::Warning("StoreMan: a skin chest reward without its skin");
            break;
        case ItemType_HINT:
        case ItemType_STEP_BACK: ClaimItem(static_cast<ItemType>(boxConfig.type), boxConfig.count); break;
        default: break;
    }
}

void StoreMan::ClaimItem(ItemType type, int count) { PlayerMan::Instance()->AddItem(type, count); }

// ---- reward dialogs -------------------------------------------------------------------------------

void StoreMan::PopupReward(std::shared_ptr<Sprite> sprite, const std::string& text, float scale, Action onClosed) {
    // The dialog's bool is ignored, so the reward is granted whatever it says. onClosed is copied
    // into the lambda, which leaves it usable below when no dialog opens and no close would ever
    // arrive.
    if (GetItemComponent::CreateAndPop(std::move(sprite), text, [onClosed](bool) { if (onClosed) onClosed(); }, scale))
        return;
    // The reward must not be lost with the dialog.
    Log::Warning("StoreMan: no reward dialog for " + text + ", granted at once");
    if (onClosed) onClosed();
}

void StoreMan::PopupRewardItemDlg(const ItemConfig& itemCfg, const std::string& rewardName, Action callback) {
    // The config and the name are captured by copy, because the caller's references may be gone
    // when the dialog closes. ClaimItemReward then grants first and runs the callback after.
    PopupReward(itemCfg.GetSprite(), "+" + Utils::GetCommaNum(itemCfg.count, false), 1,
                [this, itemCfg, rewardName, callback] { ClaimItemReward(itemCfg, rewardName, callback); });
}

void StoreMan::PopupDoubleItemDlg(const ItemConfig& itemCfg, const std::string& rewardName, Action callback) {
    PopupReward(itemCfg.GetSprite(), "+" + std::to_string(itemCfg.count), 1,
                [this, itemCfg, rewardName, callback] { ClaimItemReward(itemCfg, rewardName, callback); });
}

void StoreMan::ShowGetProItemDlg(ItemType type, int count, Action end) {
    const PropConfig* prop = ConfigMan::Instance()->GetPropItemConfig(type);
    // A missing prop config only costs the dialog its picture; the item is still granted.
    PopupReward(prop ? prop->GetSprite() : nullptr, "+" + std::to_string(count), 1.2f, [type, count, end] {
        PlayerMan::Instance()->AddItem(type, count);
        if (end) end();
    });
}

void StoreMan::ShowDiamondsDlg(int count, Action end) {
    PopupReward(Utils::GetSpriteFrame("UI", "diamond", false), "+" + std::to_string(count), 1, [count, end] {
        PlayerMan::Instance()->AddDiamonds(count, "purchase_diamonds", "none", 0, true);
        if (end) end();
    });
}

// ---- random forms ---------------------------------------------------------------------------------

void StoreMan::RandomWithSpin(const std::string& name, int value, std::array<int, 2> range, AmountAction notWatched,
                              AmountAction afterSpin) {
    // Exactly one path is taken per answer. With value 5, a watched advert leads through the spin
    // to afterSpin(5), and an unwatched one calls notWatched(0) with no spin.
    CheckAndShowRewardVideo(name, [value, range, notWatched, afterSpin](bool watched) {
        if (!watched) {
            if (notWatched) notWatched(0);
            return;
        }
        auto done = [value, afterSpin] { if (afterSpin) afterSpin(value); };
        if (!LuckySpinComponent::CreateAndPop(value, range, done)) done();   // no spin view: go on without it
    });
}

void StoreMan::CheckAndGetRandomDiamonds(const std::string& watchName, AmountAction callback) {
    const int amount = GameMan::Instance()->GetDiamondsMulti();
    // The two outcomes need different handlers here: an unwatched advert passes 0 straight to the
    // callback, while a watched one shows a reward dialog between the spin and the callback.
    RandomWithSpin(watchName, amount, Constant::MultiDiamondsRange, callback, [callback](int value) {
        // Built only to obtain the picture. Closing the dialog hands the amount to the callback
        // and adds no diamonds itself.
        ItemConfig item;
        item.type = ItemType_DIAMOND;
        item.count = value;
        item.atlas = "UI";
        item.image = "diamond";
        PopupReward(item.GetSprite(), "+" + std::to_string(value), 1, [callback, value] {
            if (callback) callback(value);
        });
    });
}

void StoreMan::CheckAndGetRandomMulti(const std::string& name, AmountAction callback) {
    const int multi = GameMan::Instance()->GetPassWinMulti();
    // One callback serves both outcomes, so it must treat 0 as "no advert watched" and not as a
    // multiplier.
    RandomWithSpin(name, multi, Constant::MultiClaimRange, callback, callback);
}

void StoreMan::CheckAndGetRandomBalls(const std::string& name, AmountAction callback) {
    const int balls = GameMan::Instance()->GetBallMulti();
    RandomWithSpin(name, balls, Constant::MultiBallsRange, callback, callback);
}
