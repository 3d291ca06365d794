/*
 * Ties five component classes to the text names by which the reflection registry knows them; each
 * string equals its class name, so renaming a class calls for a decision about its string.
 */
#include "game/player/PlayerTypes.h"

#include "engine/resources/Reflection.h"
#include "game/player/AppPlayerMan.h"
#include "game/player/AppsMan.h"
#include "game/player/ClearPlayerPreb.h"
#include "game/player/ImportComponent.h"
#include "game/player/PlayerMan.h"

void RegisterPlayerTypes() {
    Reflection::Register<PlayerMan>("PlayerMan");
    Reflection::Register<AppsMan>("AppsMan");
    Reflection::Register<AppPlayerMan>("AppPlayerMan");
    Reflection::Register<ClearPlayerPreb>("ClearPlayerPreb");
    Reflection::Register<ImportComponent>("ImportComponent");
}
