#pragma once
// A wolf in the animal skin's colours, idle or walking.
#include "game/gameplay/BaseAnim.h"

enum WolfAnimType : int { WolfAnimType_Idle = 0, WolfAnimType_Walk = 1 };

class WolfAnim : public BaseAnim {
public:
    void Init() override;
};
