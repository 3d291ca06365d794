#include "game/economy/EconomyTypes.h"

#include "engine/resources/Reflection.h"

void RegisterEconomyTypes() {
}
