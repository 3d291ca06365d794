/*
 * Registers frames 1 to 6 for idling and walking under prefixes holding the current animal skin
 * id, such as "wolfrun_3_", then plays idle.
 */
#include "game/gameplay/WolfAnim.h"

#include "game/player/PlayerMan.h"

void WolfAnim::Init() {
    std::string id = std::to_string(PlayerMan::Instance()->GetCurrentSkinId(ItemType_SKIN));
    AddAnims({1, 2, 3, 4, 5, 6}, std::string("wolf") + "_" + id + "_", WolfAnimType_Idle);
    AddAnims({1, 2, 3, 4, 5, 6}, std::string("wolf") + "run_" + id + "_", WolfAnimType_Walk);
    AddTime(WolfAnimType_Idle, 0.12f);
    AddTime(WolfAnimType_Walk, 0.06f);
    PlayAnim(WolfAnimType_Idle, true);
}
