#include "game/gameplay/GameplayTypes.h"

#include "engine/resources/Reflection.h"

void RegisterGameplayTypes() {
}
