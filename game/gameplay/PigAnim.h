#pragma once
// A pig in the bathroom's colours, idle or walking.
#include "game/gameplay/BaseAnim.h"

enum PigAnimType : int { PigAnimType_Idle = 0, PigAnimType_Walk = 1 };

class PigAnim : public BaseAnim {
public:
    void Init() override;
};
