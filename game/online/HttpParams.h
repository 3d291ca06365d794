#pragma once
// The request records of the game-server protocol. Each is written as compact JSON with its keys in
// declaration order (base fields first); that exact text is both the body and the checksum's input.
// Strings default to "", lists to [], "v" (the protocol version) to 0: nothing is ever null.
#include "engine/platform/Json.h"

#include <cstdint>
#include <string>
#include <vector>

struct LoginParam {
    std::string facebookToken;
    std::string deviceId;
    int platform = 0;
    std::string checksum;   // of the device id and the application secret
    std::string country;
    int skinId = 0;
};
MIRELO_JSON_RECORD(LoginParam, facebookToken, deviceId, platform, checksum, country, skinId)

struct TokenOnly {
    std::string token;
    int v = 0;
};
MIRELO_JSON_RECORD(TokenOnly, token, v)

struct UploadLevel : TokenOnly {
    std::string content;
    std::string playerName;
};
MIRELO_JSON_RECORD(UploadLevel, token, v, content, playerName)

struct EditLevel : UploadLevel {
    int id = 0;
};
MIRELO_JSON_RECORD(EditLevel, token, v, content, playerName, id)

struct DeleteLevel : TokenOnly {
    int levelId = 0;
};
MIRELO_JSON_RECORD(DeleteLevel, token, v, levelId)

struct UpdateLeaderboard : TokenOnly {
    int starCount = 0;
    std::string country;
};
MIRELO_JSON_RECORD(UpdateLeaderboard, token, v, starCount, country)

struct FetchLeaderboard : TokenOnly {
    int type = 0;   // LeaderboardType
    int count = 0;
    std::string country;
    bool limit = false;
};
MIRELO_JSON_RECORD(FetchLeaderboard, token, v, type, count, country, limit)

struct FetchLevel {
    int limit = 0;
    int type = 0;   // LevelType
    std::vector<int32_t> excludes;
    int v = 0;
};
MIRELO_JSON_RECORD(FetchLevel, limit, type, excludes, v)

struct FeedBackLevel {
    bool like = false;
    int levelId = 0;
};
MIRELO_JSON_RECORD(FeedBackLevel, like, levelId)

struct ReviewLevel {
    int levelId = 0;
    bool approved = false;
    bool deleted = false;
};
MIRELO_JSON_RECORD(ReviewLevel, levelId, approved, deleted)

struct RecommendLevel {
    int levelId = 0;
    int v = 0;
};
MIRELO_JSON_RECORD(RecommendLevel, levelId, v)

struct LevelIdOnly {
    int levelId = 0;
    int v = 0;
};
MIRELO_JSON_RECORD(LevelIdOnly, levelId, v)
