/*
 * Maps operation numbers to server paths through a fixed table.
 */
#include "game/online/ProtocolName.h"

std::string ProtocolPath(int name) {
    // The position is the ProtocolName value, so entries must keep the enum's order: index 4 is
    // "/session/login".
    static const char* const kPaths[] = {
        "/profile/get",           "/profile/create",        "/profile/update",         "none",
        "/session/login",         "/level_auth/upload",     "/level/list",             "/level_auth/my_list",
        "/level/feedback",        "/level/challenge_count", "/level/win_count",        "/level/review_list",
        "/tools/review",          "/tools/recommend",       "/level_auth/delete",      "/level_auth/edit",
        "/tools/fix_win_rate",    "/tools/fix_like_rate",   "/tools/cancel_recommend", "/leaderboard_auth/update",
        "/leaderboard/list",      "/leaderboard_auth/me",
    };
    // Negative values and 22 upwards would read outside the 22 entries.
    if (name < 0 || name >= static_cast<int>(std::size(kPaths))) return "none";
    return kPaths[name];
}
