#pragma once
// The game server's operations and their paths. The number is never sent; a path whose first
// segment ends in "_auth" needs the session and carries the checksum.
#include <string>

enum ProtocolName : int {
    ProtocolName_GET_PROFILE = 0,
    ProtocolName_CREATE_PROFILE = 1,
    ProtocolName_UPDATE_PROFILE_TO_SVR = 2,
    ProtocolName_RESERVED = 3,
    ProtocolName_LOGIN = 4,
    ProtocolName_UPLOAD_LEVEL = 5,
    ProtocolName_FETCH_LEVELS = 6,
    ProtocolName_FETCH_MY_LEVELS = 7,
    ProtocolName_FEED_BACK_LEVEL = 8,
    ProtocolName_CHALLENGE_COUNT = 9,
    ProtocolName_WIN_COUNT = 10,
    ProtocolName_REVIEW_LEVELS = 11,
    ProtocolName_REVIEW = 12,
    ProtocolName_RECOMMEND = 13,
    ProtocolName_DELETE = 14,
    ProtocolName_EDIT_LEVEL = 15,
    ProtocolName_FIX_WINRATE = 16,
    ProtocolName_FIX_LIKERATE = 17,
    ProtocolName_CANCEL_RECOMMEND = 18,
    ProtocolName_LEADERBOARD_UPDATE = 19,
    ProtocolName_LEADERBOARD_FETCH = 20,
    ProtocolName_LEADERBOARD_ME = 21,
};

// Which list of player levels to fetch; the server picks and orders each.
enum LevelType : int {
    LevelType_MyLevel = 0,
    LevelType_Recommend = 1,
    LevelType_LikeSort = 2,
    LevelType_Newest = 3,
    LevelType_Relax = 4,
    LevelType_MostPlayed = 5,
    LevelType_MostHard = 6,
    LevelType_Random = 7,
};

enum LeaderboardType : int {
    LeaderboardType_Country = 0,
    LeaderboardType_InnerCountry = 1,
    LeaderboardType_World = 2,
};

// The path of an operation; "none" for a value outside the table (the reserved four included in it).
std::string ProtocolPath(int name);
