#include "game/gameplay/LeaderboardDogAnim.h"

void LeaderboardDogAnim::Init(int skinId) {
    AddAnims(NormalAnimIndexs, "dog_" + std::to_string(skinId) + "_", LeaderboardDogAnimType_Normal);
    AddTime(LeaderboardDogAnimType_Normal, kInterval);
    PlayAnim(LeaderboardDogAnimType_Normal, true);
}
