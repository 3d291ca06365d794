#pragma once
// Where the player record, the game flow and the game registry call managers and dialogs that live
// in other folders and may not exist yet in a build: each is one hook their owner sets when it starts
// (for example the audio player sets playEffect). An unset hook does the quiet thing named beside it,
// so the flow keeps working headless and in tests.
#include "game/config/SkinConfig.h"
#include "game/player/ItemType.h"

#include <functional>
#include <string>

struct FlowHooks {
    using Action = std::function<void()>;

    // Audio player: a sound effect by key (no loop, volume 1, pitch 1), a short vibration, the music.
    static inline std::function<void(const std::string& key)> playEffect;     // unset: silent
    static inline Action vibrateShort;                                        // unset: none
    static inline std::function<bool()> isMusicPlaying;                       // unset: false
    static inline Action stopAllMusic;                                        // unset: none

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

    static void PlayEffect(const std::string& key) {
        if (playEffect) playEffect(key);
    }
    static void Run(const Action& hook) {
        if (hook) hook();
    }
};
