#pragma once
// What the game server keeps: players, sessions, player-made levels and star counts, behind one
// interface so a store for a bigger deployment can replace the single-file one. Every method is one
// transaction and may be called from any request thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct PlayerRecord {
    int64_t id = 0;
    std::string country;
    int stars = 0;
    int skinId = 0;
    std::string socialId, socialName;
};

struct LevelRecord {
    int64_t id = 0;
    int64_t playerId = 0;
    std::string playerName;
    std::string content;
    std::string createdAt;   // UTC, "YYYY-MM-DD HH:MM:SS"
    int likes = 0, dislikes = 0, plays = 0, wins = 0;
    bool deleted = false, approved = false, recommended = false;
};

struct SessionRecord {
    int64_t playerId = 0;
    std::string secret;
};

// One leaderboard row: a player, or a country (playerId 0) on the country board.
struct BoardRow {
    int64_t playerId = 0;
    std::string socialId, socialName, country;
    int stars = 0;
    int rank = 0;
    int skinId = 0;
};

// How each public list is picked and ordered (always approved, not deleted, minus the excluded ids).
enum class LevelOrder { Recommend, LikeSort, Newest, Relax, MostPlayed, MostHard, Random };
enum class LeaderboardKind { Country, InnerCountry, World };
enum class LevelCounter { Like, Dislike, Play, Win };

class Store {
public:
    virtual ~Store() = default;

    // The player of this device (created on first sight); a social key binds the account to it, and
    // the same key from another device logs into the account it was bound to.
    virtual int64_t LoginPlayer(const std::string& deviceId, const std::string& socialKey, const std::string& country,
                                int skinId) = 0;
    virtual void AddSession(const std::string& token, const std::string& secret, int64_t playerId) = 0;
    virtual std::optional<SessionRecord> FindSession(const std::string& token) = 0;

    virtual int64_t AddLevel(int64_t playerId, const std::string& playerName, const std::string& content) = 0;
    virtual std::optional<LevelRecord> GetLevel(int64_t id) = 0;
    // A changed level waits for approval again.
    virtual bool EditLevel(int64_t id, const std::string& playerName, const std::string& content) = 0;
    virtual bool SetReview(int64_t id, bool approved, bool deleted) = 0;
    virtual bool SetDeleted(int64_t id) = 0;
    virtual bool SetRecommended(int64_t id, bool recommended) = 0;
    virtual int ClearRecommended() = 0;
    virtual std::vector<LevelRecord> LevelsOf(int64_t playerId, int limit) = 0;   // not deleted, newest first
    virtual std::vector<LevelRecord> ListLevels(LevelOrder order, int limit, const std::vector<int64_t>& excludes) = 0;
    virtual std::vector<LevelRecord> ReviewQueue(int limit) = 0;   // waiting for a moderator, oldest first
    virtual bool Count(int64_t id, LevelCounter counter) = 0;
    // Recompute the stored rates the lists sort by; the number of levels changed.
    virtual int FixWinRates() = 0;
    virtual int FixLikeRates() = 0;

    // Sets the player's stars (and country); returns the stored count.
    virtual int SetStars(int64_t playerId, int stars, const std::string& country) = 0;
    virtual std::vector<BoardRow> Leaderboard(LeaderboardKind board, const std::string& country, int count) = 0;
    // The player's own row on that board (their country's row on the country board).
    virtual std::optional<BoardRow> RowOf(LeaderboardKind board, int64_t playerId) = 0;
    virtual std::optional<PlayerRecord> GetPlayer(int64_t id) = 0;
};

// The single-file store: SQLite in WAL mode at DIR/mirelo-server.db, schema created and migrated on
// open. Null with `error` set when it cannot be opened.
std::unique_ptr<Store> OpenSqliteStore(const std::string& dataDir, std::string& error);
