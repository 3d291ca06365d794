#pragma once
// The family's record of which games were played, stored under "app_player_key". Nothing in this
// game loads or writes it; it is kept so the family code finds its record format.
#include "engine/platform/Json.h"
#include "game/player/AppName.h"

#include <cstdint>
#include <map>
#include <optional>

struct AppPlayerInfo {
    std::optional<std::map<AppName, int32_t>> playCount;
    AppName latestPlayApp = AppName_None;
};
MIRELO_JSON_RECORD(AppPlayerInfo, playCount, latestPlayApp)
