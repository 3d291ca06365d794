#pragma once
// The games of the family the code base can host; this application runs only Mirelo.
#include "engine/platform/Json.h"

enum AppName : int {
    AppName_None = -1,
    // 0 to 19: the other games of the family, never selected here.
    AppName_Mirelo = 20,
};
MIRELO_JSON_ENUM(AppName, {AppName_None, "None"}, {AppName_Mirelo, "Mirelo"})
