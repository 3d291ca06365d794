#include "game/screens/ScreensTypes.h"

#include "engine/resources/Reflection.h"

void RegisterScreensTypes() {
}
