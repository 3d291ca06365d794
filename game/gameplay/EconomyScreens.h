#pragma once
// The economy's screens that the game scene, its item buttons and the success
// dialog open. The economy implements each; until a screen exists its seam stays unset and its
// callers take the path named beside it (the boot test lists those seams as awaiting their screens).
#include "game/config/ItemType.h"
#include "game/config/SkinConfig.h"

#include <functional>

// The skins: the free skin offered after a level, the skin dialog of the game scene, and the
// keep-the-tried-skin offer of the success dialog.
class SkinScreens {
public:
    using Action = std::function<void()>;
    virtual ~SkinScreens() = default;
    virtual void PopFreeSkin(const SkinConfig& skin, Action end) = 0;            // unset: not offered
    virtual void PopSkinDialog() = 0;                                            // unset: logged
    // MireloPurchaseSkinComponent.CreateAndPop; `done` tells whether the player kept the skin.
    virtual void PopKeepSkin(int skinId, ItemType type, std::function<void(bool kept)> done) = 0;  // unset: declined
};

// The shop on its items tab (an item button with none left); the diamond counter, being of the
// economy itself, opens the diamonds tab directly.
class ShopScreens {
public:
    virtual ~ShopScreens() = default;
    virtual void OpenItemShop() = 0;                                             // unset: logged
};

// The daily bonus dialog; `end` runs when it closes.
class DailyBonusScreen {
public:
    virtual ~DailyBonusScreen() = default;
    virtual void PopDailyBonus(std::function<void()> end) = 0;                   // unset: end runs
};

// The chest room (BoxComponent.CreateAndPop); `closed` runs when it closes.
class ChestRoomScreen {
public:
    virtual ~ChestRoomScreen() = default;
    virtual void PopChestRoom(std::function<void()> closed) = 0;                 // unset: closed at once
};
