/*
 * Deletes all stored preferences on Awake and logs whether that succeeded.
 */
#include "game/player/ClearPlayerPreb.h"

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"

void ClearPlayerPreb::Awake() {
    Log::Info(Prefs::DeleteAll() ? "preferences cleared" : "preferences could not be cleared");
}
