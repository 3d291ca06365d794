#pragma once
// One leaderboard row (short keys on the wire); a list reply nests its rows under "players".
#include "engine/platform/Json.h"

#include <optional>
#include <string>
#include <vector>

struct ServerLeaderboardConfig {
    int id = 0;          // player id
    std::string fi;      // social-network id
    std::string fn;      // social-network display name
    int s = 0;           // stars
    int r = 0;           // rank
    int ms = 0;          // the asking player's own stars
    std::string c;       // country code
    int si = 0;          // skin id
    std::vector<ServerLeaderboardConfig> players;

    int GetPlayerId() const { return id; }
    std::string GetDisplayName() const { return fn.empty() ? "Player_" + std::to_string(id) : fn; }
    int GetStarCount() const { return s; }
    int GetRank() const { return r; }
    int GetMyStarCount() const { return ms; }
    const std::string& GetCountry() const { return c; }
    int GetSkinId() const { return si; }
    // The profile picture: the social graph address (setting social_graph_url) + "fi" + the query
    // with the stored access token; absent without a social id.
    std::optional<std::string> GetPlayerPhotoUrl() const;
};
MIRELO_JSON_RECORD(ServerLeaderboardConfig, id, fi, fn, s, r, ms, c, si, players)
