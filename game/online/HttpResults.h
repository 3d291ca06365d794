#pragma once
// The result records of the game-server protocol. Keys a record lacks are ignored and missing keys
// keep their defaults; "data" is absent when the reply has none.
#include "engine/platform/Json.h"
#include "game/online/ServerLeaderboardConfig.h"
#include "game/online/ServerLevelConfig.h"

#include <optional>
#include <string>
#include <vector>

struct BaseResult {
    int errno_ = 0;   // "errno": 0 means success
    std::string errmsg;
};
MIRELO_JSON_RECORD(BaseResult, errno_, errmsg)

struct LoginData {
    int playerId = 0;
    std::string token;
    std::string secret;
};
MIRELO_JSON_RECORD(LoginData, playerId, token, secret)

struct LoginResult : BaseResult {
    std::optional<LoginData> data;
};
MIRELO_JSON_RECORD(LoginResult, errno_, errmsg, data)

struct FetchLevelsResult : BaseResult {
    std::optional<std::vector<ServerLevelConfig>> data;
};
MIRELO_JSON_RECORD(FetchLevelsResult, errno_, errmsg, data)

struct ServerStarCount {
    int starCount = 0;
};
MIRELO_JSON_RECORD(ServerStarCount, starCount)

struct UpdateLeaderResult : BaseResult {
    std::optional<ServerStarCount> data;
};
MIRELO_JSON_RECORD(UpdateLeaderResult, errno_, errmsg, data)

struct FetchLeaderboardResult : BaseResult {
    std::optional<std::vector<ServerLeaderboardConfig>> data;
};
MIRELO_JSON_RECORD(FetchLeaderboardResult, errno_, errmsg, data)

struct FetchLeaderboardMe : BaseResult {
    std::optional<ServerLeaderboardConfig> data;
};
MIRELO_JSON_RECORD(FetchLeaderboardMe, errno_, errmsg, data)
