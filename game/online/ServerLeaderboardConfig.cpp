/*
 * Builds a row's picture address from its social id and the local player's stored token, not one
 * from the row.
 */
#include "game/online/ServerLeaderboardConfig.h"

#include "engine/platform/Settings.h"
#include "game/player/PlayerMan.h"

std::optional<std::string> ServerLeaderboardConfig::GetPlayerPhotoUrl() const {
    if (fi.empty()) return std::nullopt;
    const std::string token = PlayerMan::Instance()->player.token.value_or("");
    return Settings::Get("social_graph_url") + fi + "/picture?type=square&access_token=" + token;
}
