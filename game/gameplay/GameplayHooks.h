#pragma once
// Where the level meets the managers of the run: the game flow (GameMan) and the player record
// (PlayerMan). Each hook is empty until its manager wires itself in; a level then plays on its own:
// not a try-out, the default skins, and the outcome only logged.
#include <functional>

class MireloGameScene;

struct GameplayHooks {
    static inline std::function<bool()> isTryLevel;                // GameMan.tryLevel
    static inline std::function<void(MireloGameScene&)> onWin;     // the flow's part of a win
    static inline std::function<void(MireloGameScene&)> onFail;    // the flow's part of a failure
    static inline std::function<int()> animalSkinId;               // current ItemType_SKIN skin
    static inline std::function<int()> bathroomSkinId;             // current ItemType_EGG_SKIN skin

    static bool IsTryLevel() { return isTryLevel && isTryLevel(); }
    static int AnimalSkinId() { return animalSkinId ? animalSkinId() : 1; }
    static int BathroomSkinId() { return bathroomSkinId ? bathroomSkinId() : 1; }
};
