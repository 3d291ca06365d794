#pragma once
// Where the player record, the game flow and the game registry call dialogs, screens and managers of
// other folders that are registered after them: each is one hook its owner sets in its folder's
// registration (for example the advert manager sets setAdInterval). An unset hook does the quiet thing
// named beside it, so the flow keeps working headless and in tests.
#include "game/config/SkinConfig.h"
#include "game/config/ItemType.h"

#include <functional>
#include <string>

struct FlowHooks {
    using Action = std::function<void()>;

    // Sound effects go to the audio player; a test may take them instead.
    static inline std::function<void(const std::string& key)> playEffect;     // unset: AudioPlayer

    // Dialogs.
    // The one-button notice showing the translation of `textKey`; its button runs `onYes`.
    static inline std::function<void(const std::string& textKey, Action onYes)> showNotice;  // unset: logged, onYes runs
    // The one-button notice with a ready text (upload results).
    static inline std::function<void(const std::string& text)> showNoticeText;               // unset: logged
    static inline std::function<void(Action endAction)> popDailyBonus;                       // unset: endAction runs
    static inline std::function<void(const SkinConfig& skin, Action end)> popFreeSkin;        // unset: not offered
    static inline Action openItemShop;                                                       // unset: logged

    // Game screen: whether the item may be used now, and applying it.
    static inline std::function<bool(ItemType)> canUseItem;                   // unset: true
    static inline std::function<void(ItemType)> useItemOnScreen;              // unset: none

    // Adverts, store and rating.
    static inline std::function<void(int interval)> adsInit;                  // unset: none
    static inline std::function<void(int interval)> setAdInterval;            // unset: none
    static inline std::function<void(const std::string& rewardName, std::function<void(bool)> resultAction)>
        checkAndShowRewardVideo;                                              // unset: never answers
    static inline Action launchAppReview;                                     // unset: none

    // A sound effect by key (no loop, pitch 1, volume 1).
    static void PlayEffect(const std::string& key);
    static void Run(const Action& hook) {
        if (hook) hook();
    }
};
