#include "game/gameplay/LeaderboardDogAnim.h"

#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"

void LeaderboardDogAnim::Init(int skinId) {
    // A skin this build has no dog for (a newer one, or none chosen) shows the first dog.
    auto atlas = Resources::LoadAtlas(kAtlas);
    if (!atlas || !atlas->GetSprite("dog_" + std::to_string(skinId) + "_1")) skinId = 1;
    AddAnims(NormalAnimIndexs, "dog_" + std::to_string(skinId) + "_", LeaderboardDogAnimType_Normal);
    AddTime(LeaderboardDogAnimType_Normal, kInterval);
    PlayAnim(LeaderboardDogAnimType_Normal, true);
}
