#pragma once
// The client of the game server: log-in, player levels, counters, likes, moderation and the star
// leaderboards. Every operation is one JSON POST (HttpManager) to the server's address + a fixed path;
// the session paths carry "?checksum=" (SHA-1 of the exact body text followed by the session secret).
// The session (token and secret) lives in memory only. Callbacks come once, in a later frame.
//
//   HttpMan::Instance()->Login("", [](bool ok) { ... });   // a device log-in
#include "engine/core/SceneSingleton.h"
#include "game/online/HttpResults.h"
#include "game/online/ProtocolName.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using LevelList = std::vector<ServerLevelConfig>;
using LeaderboardRows = std::vector<ServerLeaderboardConfig>;

class HttpMan : public SceneSingleton<HttpMan> {
public:
    using BoolCallback = std::function<void(bool)>;
    using TextCallback = std::function<void(bool, const std::string&)>;
    using LevelsCallback = std::function<void(bool, const std::optional<LevelList>&)>;
    using StarCallback = std::function<void(bool, const std::optional<ServerStarCount>&)>;
    using RowsCallback = std::function<void(bool, const std::optional<LeaderboardRows>&)>;
    using RowCallback = std::function<void(bool, const std::optional<ServerLeaderboardConfig>&)>;

    std::string token;    // from the last successful log-in; empty: not logged in
    std::string secret;   // key of the per-request checksum

    // --- helpers
    static std::string GetServerUrl();
    static std::string GetProtocol(ProtocolName name) { return ProtocolPath(name); }
    std::string GetUrl(ProtocolName name, bool isCheckSum, const std::string& paramsStr) const;
    // "?checksum=" or, when the URL already has a query, "&checksum=".
    static std::string AppendChecksum(const std::string& url, const std::string& signature);
    static std::string GetAppSecret();
    bool IsLogined() const { return !token.empty(); }
    static bool IsBindFB();

    // --- operations
    void Login(const std::string& facebookToken, BoolCallback callback);
    void UploadLevel(const std::string& content, BoolCallback callback);
    void EditLevel(const std::string& content, int id, BoolCallback callback);
    void FetchReviewLevels(LevelsCallback resultAction);
    void FetchMyLevels(LevelsCallback resultAction);
    // Leaves out the levels the player has played and, to fetch more of a list, `alsoExclude`.
    void FetchLevels(LevelType type, int limit, LevelsCallback resultAction, const std::vector<int32_t>& alsoExclude = {});
    void FeedBackLevel(int levelId, bool like, BoolCallback resultAction);
    void ReviewLevel(int levelId, bool approved, bool deleted, TextCallback resultAction);
    void RecommendLevel(int levelId, TextCallback resultAction);
    void RemoveLevel(int levelId, TextCallback resultAction);
    void FixWinRate();
    void FixLikeRate();
    void CancelRecommend();
    void AddChallengeLevelCount(int levelId, BoolCallback resultAction);
    void AddLevelWinCount(int levelId, BoolCallback resultAction);
    void UpdateLeaderboard(int starCount, StarCallback callback);
    void FetchLeaderboardList(LeaderboardType type, const std::string& country, int count, bool limit,
                              RowsCallback resultAction);
    void FetchMyLeaderboard(LeaderboardType type, RowCallback resultAction);

private:
    // A request of the session: the token of the last log-in and the protocol version filled.
    template <class Record>
    Record SessionRecord() const;
    // An upload or edit: a session request with the level text and the author's name.
    template <class Record>
    Record LevelRecord(const std::string& content) const;
    // Posts `body` to the path (with its checksum when asked) and hands the reply to `handle`.
    void Post(ProtocolName name, bool isCheckSum, const std::string& body,
              std::function<void(bool, const std::string&)> handle);
};
