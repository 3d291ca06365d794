#pragma once
// The animal in a tub: dirty while it waits, clean once the water has washed it.
#include "game/gameplay/BaseAnim.h"

enum SheepAnimType : int { SheepAnimType_Idle = 0, SheepAnimType_Wash = 1 };

class SheepAnim : public BaseAnim {
public:
    void Init() override;
};
