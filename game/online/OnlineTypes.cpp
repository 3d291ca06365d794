/*
 * Defines the registration call for this folder; it registers no component.
 */
#include "game/online/OnlineTypes.h"

#include "engine/resources/Reflection.h"

void RegisterOnlineTypes() {
}
