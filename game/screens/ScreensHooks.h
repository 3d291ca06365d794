#pragma once
// Where the screens reach dialogs of other folders that are not built yet or are registered after
// them. Each hook is set by its owner in that folder's registration; an unset hook does the quiet
// thing named beside it, so the success chain always reaches the next level.
#include "game/config/ItemType.h"

#include <functional>

struct ScreensHooks {
    using Action = std::function<void()>;

    // The keep-the-tried-skin offer (MireloPurchaseSkinComponent.CreateAndPop); its callback tells
    // whether the player kept the skin.                                     unset: declined at once
    static inline std::function<void(int skinId, ItemType type, std::function<void(bool kept)> done)> popKeepSkin;
    // The chest room (BoxComponent.CreateAndPop); `closed` runs when it closes.   unset: closed at once
    static inline std::function<void(Action closed)> popChestRoom;
    // Whether another challenge level follows (LevelMan.HasNextChallenge).         unset: false
    static inline std::function<bool()> hasNextChallenge;
};
