#include "game/gameplay/SheepAnim.h"

#include "game/player/PlayerMan.h"

void SheepAnim::Init() {
    std::string id = std::to_string(PlayerMan::Instance()->GetCurrentSkinId(ItemType_SKIN));
    AddAnims({1, 2, 3, 4, 5, 6}, "dirtyanimal_" + id + "_", SheepAnimType_Idle);
    AddAnims({1, 2, 3, 4, 5, 6}, "animal_" + id + "_", SheepAnimType_Wash);
    AddTime(SheepAnimType_Idle, 0.12f);
    AddTime(SheepAnimType_Wash, 0.06f);
    PlayAnim(SheepAnimType_Idle, true);
}
