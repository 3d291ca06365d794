#pragma once
// The dog of a leaderboard row, on a UI image: Init(skin) plays its frames "dog_<skin>_<n>" in the
// order of NormalAnimIndexs, looped, a frame every 0.13 s.
#include "game/gameplay/BaseAnim.h"

#include <vector>

enum LeaderboardDogAnimType : int { LeaderboardDogAnimType_Normal = 1 };

class LeaderboardDogAnim : public BaseAnim {
public:
    static inline const std::vector<int> NormalAnimIndexs{1, 1, 2, 3, 4, 2, 3, 4, 1, 5, 5, 5, 1,
                                                          6, 6, 6, 1, 1, 7, 1, 1, 1, 1, 1, 1, 1};
    static constexpr float kInterval = 0.13f;

    void Init(int skinId);
};
