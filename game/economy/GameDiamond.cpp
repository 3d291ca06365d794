/*
 * Switches its node on or off at Awake by comparing the level being played, taken from the loaded
 * config first, with the player's own level.
 */
#include "game/economy/GameDiamond.h"

#include "engine/core/Node.h"
#include "game/gameplay/GameMan.h"
#include "game/player/PlayerMan.h"

bool GameDiamond::LevelPaysReward() {
    const GameMan* game = GameMan::Instance();
    if (game->tryLevel) return true;
    const int playing = game->levelConfig ? game->levelConfig->id : game->CurrentLevel();
    return playing == PlayerMan::Instance()->GetLevel();
}

void GameDiamond::Awake() { node()->SetActive(LevelPaysReward()); }
