/*
 * Exposes the tab index to reflection as "index", without the member's underscore.
 */
#include "game/screens/ButtonConfig.h"

#include "engine/resources/Reflection.h"

void ButtonConfig::Reflect(TypeInfo& t) { t.Field("index", &ButtonConfig::index_); }
