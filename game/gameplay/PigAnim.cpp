/*
 * Registers frames 1 to 6 for idling and walking under prefixes holding the current egg skin id,
 * such as "pigrun_3_", then plays idle.
 */
#include "game/gameplay/PigAnim.h"

#include "game/player/PlayerMan.h"

void PigAnim::Init() {
    std::string id = std::to_string(PlayerMan::Instance()->GetCurrentSkinId(ItemType_EGG_SKIN));
    AddAnims({1, 2, 3, 4, 5, 6}, std::string("pig") + "_" + id + "_", PigAnimType_Idle);
    AddAnims({1, 2, 3, 4, 5, 6}, std::string("pig") + "run_" + id + "_", PigAnimType_Walk);
    AddTime(PigAnimType_Idle, 0.12f);
    AddTime(PigAnimType_Walk, 0.06f);
    PlayAnim(PigAnimType_Idle, true);
}
