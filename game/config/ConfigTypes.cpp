/*
 * Makes ConfigMan known to the reflection registry by name.
 */
#include "game/config/ConfigTypes.h"

#include "engine/resources/Reflection.h"
#include "game/config/ConfigMan.h"

void RegisterConfigTypes() {
    Reflection::Register<ConfigMan>("ConfigMan");
}
