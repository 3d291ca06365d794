#include "game/config/ConfigTypes.h"

#include "engine/resources/Reflection.h"

void RegisterConfigTypes() {
}
