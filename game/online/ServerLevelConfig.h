#pragma once
// One player-made level as the game server lists it.
#include "engine/platform/Json.h"
#include "game/config/LevelConfig.h"

#include <optional>
#include <string>

struct ServerLevelConfig {
    int _id = 0;   // the level's server id
    int playerId = 0;
    std::string playerName;
    std::string content;   // the level description text that was uploaded
    int likeCount = 0;
    int challengeCount = 0;
    int winCount = 0;
    std::string createdAt;
    bool deleted = false;
    bool approved = false;

    // The playable level: "content" read as level storage data (its grid and pieces), numbered by
    // the server id. Absent when the content does not read as a level.
    std::optional<LevelConfig> CreateLevelConfig() const;
};
MIRELO_JSON_RECORD(ServerLevelConfig, _id, playerId, playerName, content, likeCount, challengeCount, winCount,
                   createdAt, deleted, approved)
