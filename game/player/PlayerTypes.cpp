#include "game/player/PlayerTypes.h"

#include "engine/resources/Reflection.h"

void RegisterPlayerTypes() {
}
