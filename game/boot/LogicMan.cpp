/*
 * Loads the tables, then the player record, then the store; a failure is remembered, so later
 * calls return false without trying again.
 */
#include "game/boot/LogicMan.h"

#include "game/config/ConfigMan.h"
#include "game/economy/StoreMan.h"
#include "game/player/PlayerMan.h"

bool LogicMan::StartGame() {
    if (started) return startError_.empty();
    started = true;
    if (!ConfigMan::Instance()->Reload()) {
        startError_ = ConfigMan::Instance()->ReloadError();
        return false;
    }
    PlayerMan::Instance()->InitData();
    StoreMan::Instance()->Init();
    return true;
}
