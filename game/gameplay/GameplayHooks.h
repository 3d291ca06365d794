#pragma once
// Where the level meets the run-wide game flow (GameMan). Each hook is empty until the flow wires
// itself in; a level then plays on its own: not a try-out, and the outcome only logged.
#include <functional>

class MireloGameScene;

struct GameplayHooks {
    static inline std::function<bool()> isTryLevel;                // GameMan.tryLevel
    static inline std::function<void(MireloGameScene&)> onWin;     // the flow's part of a win
    static inline std::function<void(MireloGameScene&)> onFail;    // the flow's part of a failure

    static bool IsTryLevel() { return isTryLevel && isTryLevel(); }
};
