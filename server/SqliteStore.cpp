/*
 * Keeps players, sessions, levels and star totals in one SQLite database behind the Store
 * interface. OpenSqliteStore opens the file, brings its schema up to date and hands the connection
 * to SqliteStore, which closes it. Every public method takes the one mutex, because the
 * connection's transaction, change count and last row id are shared by all threads. The mutex is
 * not recursive: Change and Levels lock for themselves, while MoveCountry and AddCountryStars
 * expect the caller to hold it. The countries table is a running sum of players' stars, so a
 * change to a player's stars or country must go through those two helpers.
 */
#include "server/Store.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <type_traits>

namespace {

// Schema versions, applied in order inside one transaction each; user_version remembers the last.
const char* const kMigrations[] = {
    R"(CREATE TABLE players (
           id INTEGER PRIMARY KEY,
           device_id TEXT NOT NULL UNIQUE,
           social_key TEXT UNIQUE,
           social_id TEXT NOT NULL DEFAULT '',
           social_name TEXT NOT NULL DEFAULT '',
           country TEXT NOT NULL DEFAULT '',
           skin_id INTEGER NOT NULL DEFAULT 0,
           stars INTEGER NOT NULL DEFAULT 0,
           created_at TEXT NOT NULL DEFAULT (datetime('now')));
       CREATE INDEX players_stars ON players (stars DESC, id);
       CREATE INDEX players_country_stars ON players (country, stars DESC, id);
       CREATE TABLE countries (
           country TEXT PRIMARY KEY,
           stars INTEGER NOT NULL DEFAULT 0);
       CREATE INDEX countries_stars ON countries (stars DESC, country);
       CREATE TABLE sessions (
           token TEXT PRIMARY KEY,
           secret TEXT NOT NULL,
           player_id INTEGER NOT NULL REFERENCES players (id),
           created_at TEXT NOT NULL DEFAULT (datetime('now')));
       CREATE TABLE levels (
           id INTEGER PRIMARY KEY,
           player_id INTEGER NOT NULL REFERENCES players (id),
           player_name TEXT NOT NULL,
           content TEXT NOT NULL,
           created_at TEXT NOT NULL DEFAULT (datetime('now')),
           likes INTEGER NOT NULL DEFAULT 0,
           dislikes INTEGER NOT NULL DEFAULT 0,
           plays INTEGER NOT NULL DEFAULT 0,
           wins INTEGER NOT NULL DEFAULT 0,
           win_rate REAL,
           like_rate REAL,
           approved INTEGER NOT NULL DEFAULT 0,
           deleted INTEGER NOT NULL DEFAULT 0,
           recommended INTEGER NOT NULL DEFAULT 0);
       CREATE INDEX levels_author ON levels (player_id, id DESC);
       CREATE INDEX levels_public ON levels (approved, deleted, id DESC);)",
};

// Owns one prepared statement for the length of a scope. If the SQL fails to prepare, the handle
// stays null, and Step and Run then return false. Column reads are meaningful only after Step has
// returned true.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    template <class... Args>
    Statement& Bind(const Args&... args) {
        // The fold over the comma operator binds from left to right, and SQLite numbers parameters
        // from 1, so the first argument fills the first "?".
        int i = 0;
        (BindOne(++i, args), ...);
        return *this;
    }
    // Step is for queries and is true while there is a row to read; Run is for statements without
    // rows and is true once they have finished.
    bool Step() { return s_ && sqlite3_step(s_) == SQLITE_ROW; }
    bool Run() { return s_ && sqlite3_step(s_) == SQLITE_DONE; }
    int64_t Int(int column) const { return sqlite3_column_int64(s_, column); }
    std::string Text(int column) const {
        const unsigned char* t = sqlite3_column_text(s_, column);
        // SQL NULL comes back as a null pointer and is read as an empty string.
        return t ? reinterpret_cast<const char*>(t) : "";
    }

private:
    // SQLITE_TRANSIENT makes SQLite take its own copy, so temporaries such as the JsonIds text may
    // go away before the statement runs.
    void BindOne(int i, const std::string& v) { sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
    void BindOne(int i, const char* v) { sqlite3_bind_text(s_, i, v, -1, SQLITE_TRANSIENT); }
    // Takes int, int64_t and bool alike; true is stored as 1 and false as 0.
    template <class T>
        requires std::is_integral_v<T>
    void BindOne(int i, T v) { sqlite3_bind_int64(s_, i, static_cast<int64_t>(v)); }
    sqlite3_stmt* s_ = nullptr;
};

constexpr const char* kLevelColumns =
    "id, player_id, player_name, content, created_at, likes, dislikes, plays, wins, deleted, approved, recommended";

// Reads by position, so the numbers here must follow the order of kLevelColumns; a column added in
// the middle shifts all those after it.
LevelRecord ReadLevel(const Statement& s) {
    LevelRecord l;
    l.id = s.Int(0);
    l.playerId = s.Int(1);
    l.playerName = s.Text(2);
    l.content = s.Text(3);
    l.createdAt = s.Text(4);
    l.likes = static_cast<int>(s.Int(5));
    l.dislikes = static_cast<int>(s.Int(6));
    l.plays = static_cast<int>(s.Int(7));
    l.wins = static_cast<int>(s.Int(8));
    l.deleted = s.Int(9) != 0;
    l.approved = s.Int(10) != 0;
    l.recommended = s.Int(11) != 0;
    return l;
}

// Writes the ids as a JSON array, "[3,7]" or "[]", so that a list of any length fits in one bound
// parameter.
std::string JsonIds(const std::vector<int64_t>& ids) {
    std::string text = "[";
    for (size_t i = 0; i < ids.size(); ++i) text += (i ? "," : "") + std::to_string(ids[i]);
    return text + "]";
}

class SqliteStore : public Store {
public:
    explicit SqliteStore(sqlite3* db) : db_(db) {}
    ~SqliteStore() override {
        // Closing the last connection checkpoints the log into the database file.
        sqlite3_close_v2(db_);
    }

    int64_t LoginPlayer(const std::string& deviceId, const std::string& socialKey, const std::string& country,
                        int skinId) override {
        std::lock_guard lock(mutex_);
        // Declared after the lock, so it is destroyed first: a rollback still happens while the
        // mutex is held.
        Transaction t(db_);
        int64_t id = 0;
        if (!socialKey.empty()) {
            // The social key is tried first, so a player who logs in on a second device gets the
            // same account; that device id is then not recorded.
            Statement bound(db_, "SELECT id FROM players WHERE social_key = ?");
            if (bound.Bind(socialKey).Step()) id = bound.Int(0);
        }
        if (!id) {
            // A known device hits the UNIQUE constraint and nothing is inserted; the SELECT after
            // it finds the id in both cases.
            Statement insert(db_, "INSERT INTO players (device_id) VALUES (?) ON CONFLICT (device_id) DO NOTHING");
            insert.Bind(deviceId).Run();
            Statement find(db_, "SELECT id FROM players WHERE device_id = ?");
            if (find.Bind(deviceId).Step()) id = find.Int(0);
            // Only an account without a social key takes this one; a key set earlier stays.
            if (!socialKey.empty())
                Statement(db_, "UPDATE players SET social_key = ? WHERE id = ? AND social_key IS NULL").Bind(socialKey, id).Run();
        }
        Statement(db_, "UPDATE players SET skin_id = ? WHERE id = ?").Bind(skinId, id).Run();
        // An empty country leaves the stored one as it is.
        if (!country.empty()) MoveCountry(id, country);
        t.Commit();
        return id;
    }

    void AddSession(const std::string& token, const std::string& secret, int64_t playerId) override {
        std::lock_guard lock(mutex_);
        Statement(db_, "INSERT INTO sessions (token, secret, player_id) VALUES (?, ?, ?)").Bind(token, secret, playerId).Run();
    }

    std::optional<SessionRecord> FindSession(const std::string& token) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT player_id, secret FROM sessions WHERE token = ?");
        if (!s.Bind(token).Step()) return std::nullopt;
        return SessionRecord{s.Int(0), s.Text(1)};
    }

    int64_t AddLevel(int64_t playerId, const std::string& playerName, const std::string& content) override {
        std::lock_guard lock(mutex_);
        Statement(db_, "INSERT INTO levels (player_id, player_name, content) VALUES (?, ?, ?)")
            .Bind(playerId, playerName, content)
            .Run();
        // The row id belongs to the connection, not to the statement, so it must be read before
        // another thread can insert; the lock ensures that.
        return sqlite3_last_insert_rowid(db_);
    }

    std::optional<LevelRecord> GetLevel(int64_t id) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, (std::string("SELECT ") + kLevelColumns + " FROM levels WHERE id = ?").c_str());
        if (!s.Bind(id).Step()) return std::nullopt;
        return ReadLevel(s);
    }

    bool EditLevel(int64_t id, const std::string& playerName, const std::string& content) override {
        // Content and approval change in one statement, so new content is never listed under the
        // old approval. The deleted test is repeated here because the caller's own look at the
        // level was under an earlier lock.
        return Change("UPDATE levels SET player_name = ?, content = ?, approved = 0 WHERE id = ? AND deleted = 0",
                      playerName, content, id);
    }
    bool SetReview(int64_t id, bool approved, bool deleted) override {
        return Change("UPDATE levels SET approved = ?, deleted = ? WHERE id = ?", approved, deleted, id);
    }
    // The row and its counters remain; the other queries leave it out by testing deleted = 0.
    bool SetDeleted(int64_t id) override { return Change("UPDATE levels SET deleted = 1 WHERE id = ?", id); }
    bool SetRecommended(int64_t id, bool recommended) override {
        return Change("UPDATE levels SET recommended = ? WHERE id = ?", recommended, id);
    }
    int ClearRecommended() override {
        std::lock_guard lock(mutex_);
        // Matching only marked rows makes the change count the number of levels that really lost
        // the mark.
        Statement(db_, "UPDATE levels SET recommended = 0 WHERE recommended = 1").Run();
        return sqlite3_changes(db_);
    }

    std::vector<LevelRecord> LevelsOf(int64_t playerId, int limit) override {
        // Does not test approved, so an author's waiting levels are included.
        return Levels("WHERE player_id = ? AND deleted = 0 ORDER BY id DESC LIMIT ?", playerId, limit);
    }

    std::vector<LevelRecord> ListLevels(LevelOrder order, int limit, const std::vector<int64_t>& excludes) override {
        // Each order is a fixed piece of SQL placed after the WHERE conditions; it may add a
        // condition but no "?", or the bound values would shift.
        const char* how = "";
        switch (order) {
            case LevelOrder::Recommend: how = "AND recommended = 1 ORDER BY id DESC"; break;
            case LevelOrder::LikeSort: how = "ORDER BY likes DESC, id DESC"; break;
            case LevelOrder::Newest: how = "ORDER BY created_at DESC, id DESC"; break;
            // Relax: the easiest levels (highest win rate) that have been played; hardest: the lowest.
            case LevelOrder::Relax: how = "AND plays > 0 ORDER BY win_rate DESC, plays DESC, id DESC"; break;
            case LevelOrder::MostPlayed: how = "ORDER BY plays DESC, id DESC"; break;
            case LevelOrder::MostHard: how = "AND plays > 0 ORDER BY win_rate ASC, plays DESC, id DESC"; break;
            case LevelOrder::Random: how = "ORDER BY random()"; break;
        }
        // json_each turns the one bound text into rows of ids, and with "[]" nothing is excluded.
        // The limit applies after that, so excluded levels do not use up places on the page.
        return Levels(std::string("WHERE approved = 1 AND deleted = 0 AND id NOT IN (SELECT value FROM json_each(?)) ") +
                          how + " LIMIT ?",
                      JsonIds(excludes), limit);
    }

    std::vector<LevelRecord> ReviewQueue(int limit) override {
        // Oldest first, so levels are reviewed in the order they were created.
        return Levels("WHERE approved = 0 AND deleted = 0 ORDER BY id ASC LIMIT ?", limit);
    }

    // In an UPDATE the right-hand sides see the values from before it, so each rate adds the 1
    // itself. With 3 likes and 1 dislike, a new like stores 4 / 5 = 0.8. The literals 1.0 force
    // real division; integers would give 0.
    bool Count(int64_t id, LevelCounter counter) override {
        switch (counter) {
            case LevelCounter::Like:
                return Change("UPDATE levels SET likes = likes + 1, like_rate = (likes + 1.0) / (likes + 1 + dislikes) "
                              "WHERE id = ? AND deleted = 0", id);
            case LevelCounter::Dislike:
                return Change("UPDATE levels SET dislikes = dislikes + 1, like_rate = likes * 1.0 / (likes + dislikes + 1) "
                              "WHERE id = ? AND deleted = 0", id);
            // A play lowers the rate until its win is reported: 2 wins in 4 plays is 0.5, and a
            // fifth play makes it 0.4. MIN keeps the rate at 1 when more wins than plays were
            // counted.
            case LevelCounter::Play:
                return Change("UPDATE levels SET plays = plays + 1, win_rate = MIN(1.0, wins * 1.0 / (plays + 1)) "
                              "WHERE id = ? AND deleted = 0", id);
            // With no plays there is nothing to divide by, and the CASE without ELSE stores NULL.
            // With 2 wins in 4 plays, this win gives 3 / 4 = 0.75.
            case LevelCounter::Win:
                return Change("UPDATE levels SET wins = wins + 1, win_rate = CASE WHEN plays > 0 THEN "
                              "MIN(1.0, (wins + 1.0) / plays) END WHERE id = ? AND deleted = 0", id);
        }
        return false;
    }

    int FixWinRates() override {
        std::lock_guard lock(mutex_);
        // Recomputes the rate from the counters. IS NOT compares NULL as a value, where <> would
        // yield NULL and skip the row, so only rows whose rate differs are written and counted.
        Statement(db_, "UPDATE levels SET win_rate = CASE WHEN plays > 0 THEN MIN(1.0, wins * 1.0 / plays) END "
                       "WHERE win_rate IS NOT (CASE WHEN plays > 0 THEN MIN(1.0, wins * 1.0 / plays) END)").Run();
        return sqlite3_changes(db_);
    }

    int FixLikeRates() override {
        std::lock_guard lock(mutex_);
        // The same scheme as the win rates; a level with no votes gets NULL.
        Statement(db_, "UPDATE levels SET like_rate = CASE WHEN likes + dislikes > 0 THEN likes * 1.0 / (likes + dislikes) END "
                       "WHERE like_rate IS NOT (CASE WHEN likes + dislikes > 0 THEN likes * 1.0 / (likes + dislikes) END)").Run();
        return sqlite3_changes(db_);
    }

    int SetStars(int64_t playerId, int stars, const std::string& country) override {
        std::lock_guard lock(mutex_);
        Transaction t(db_);
        // The move comes first so that the difference lands in the new country. A player with 20
        // stars in A who reports 25 in B takes 20 from A and adds 20 to B, then the delta of 5
        // brings B's share to 25.
        if (!country.empty()) MoveCountry(playerId, country);
        Statement old(db_, "SELECT stars, country FROM players WHERE id = ?");
        // Leaving here without Commit rolls the transaction back.
        if (!old.Bind(playerId).Step()) return 0;
        // Country totals change by the difference, which is negative when the new count is lower.
        const int delta = stars - static_cast<int>(old.Int(0));
        const std::string current = old.Text(1);
        Statement(db_, "UPDATE players SET stars = ? WHERE id = ?").Bind(stars, playerId).Run();
        AddCountryStars(current, delta);
        t.Commit();
        return stars;
    }

    std::vector<BoardRow> Leaderboard(LeaderboardKind board, const std::string& country, int count) override {
        std::lock_guard lock(mutex_);
        std::vector<BoardRow> rows;
        if (board == LeaderboardKind::Country) {
            // Countries and players without stars are left off the boards. Ties are ordered by
            // country code here and by player id below, so the order is the same on each call.
            Statement s(db_, "SELECT country, stars FROM countries WHERE stars > 0 ORDER BY stars DESC, country LIMIT ?");
            s.Bind(count);
            while (s.Step()) rows.push_back(BoardRow{0, "", "", s.Text(0), static_cast<int>(s.Int(1)), 0, 0});
        } else {
            const bool inner = board == LeaderboardKind::InnerCountry;
            Statement s(db_, inner ? "SELECT id, social_id, social_name, country, stars, skin_id FROM players "
                                     "WHERE country = ? AND stars > 0 ORDER BY stars DESC, id LIMIT ?"
                                   : "SELECT id, social_id, social_name, country, stars, skin_id FROM players "
                                     "WHERE stars > 0 ORDER BY stars DESC, id LIMIT ?");
            if (inner)
                s.Bind(country, count);
            else
                s.Bind(count);
            while (s.Step())
                rows.push_back(BoardRow{s.Int(0), s.Text(1), s.Text(2), s.Text(3), static_cast<int>(s.Int(4)), 0,
                                        static_cast<int>(s.Int(5))});
        }
        // Equal stars share a rank (1, 2, 2, 4): the list starts at the top, so positions give it.
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].rank = i > 0 && rows[i].stars == rows[i - 1].stars ? rows[i - 1].rank : static_cast<int>(i) + 1;
        return rows;
    }

    // Gives one player's place without reading the whole board: the number of entries with
    // strictly more stars, plus one. With 50, 40, 40 and 30 stars the last has three above it and
    // ranks 4, as in Leaderboard. A player with no stars gets a rank here though the lists leave
    // them out.
    std::optional<BoardRow> RowOf(LeaderboardKind board, int64_t playerId) override {
        std::lock_guard lock(mutex_);
        Statement me(db_, "SELECT id, social_id, social_name, country, stars, skin_id FROM players WHERE id = ?");
        if (!me.Bind(playerId).Step()) return std::nullopt;
        BoardRow row{me.Int(0), me.Text(1), me.Text(2), me.Text(3), static_cast<int>(me.Int(4)), 0, static_cast<int>(me.Int(5))};
        if (board == LeaderboardKind::Country) {
            Statement total(db_, "SELECT stars FROM countries WHERE country = ?");
            // A country without a row in the totals table counts as 0 stars.
            row.stars = total.Bind(row.country).Step() ? static_cast<int>(total.Int(0)) : 0;
            Statement above(db_, "SELECT COUNT(*) FROM countries WHERE stars > ?");
            above.Bind(row.stars).Step();
            row.rank = static_cast<int>(above.Int(0)) + 1;
            // The row now stands for a country, so the player's identity is cleared.
            row.playerId = 0;
            row.socialId.clear();
            row.socialName.clear();
            return row;
        }
        // The inner board counts only players of the same country, which is why that query has a
        // second parameter.
        Statement above(db_, board == LeaderboardKind::World ? "SELECT COUNT(*) FROM players WHERE stars > ?"
                                                   : "SELECT COUNT(*) FROM players WHERE stars > ? AND country = ?");
        if (board == LeaderboardKind::World)
            above.Bind(row.stars);
        else
            above.Bind(row.stars, row.country);
        above.Step();
        row.rank = static_cast<int>(above.Int(0)) + 1;
        return row;
    }

    std::optional<PlayerRecord> GetPlayer(int64_t id) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT id, country, stars, skin_id, social_id, social_name FROM players WHERE id = ?");
        if (!s.Bind(id).Step()) return std::nullopt;
        return PlayerRecord{s.Int(0), s.Text(1), static_cast<int>(s.Int(2)), static_cast<int>(s.Int(3)), s.Text(4), s.Text(5)};
    }

private:
    // Rolls back on destruction unless Commit succeeded, so an early return undoes its work. A
    // connection can have only one transaction open, so the caller must hold the mutex. IMMEDIATE
    // takes the write lock at the start, not at the first write after a read.
    struct Transaction {
        explicit Transaction(sqlite3* db) : db(db) { sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); }
        ~Transaction() {
            if (!done) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        void Commit() {
            // When COMMIT fails, `done` stays false and the destructor rolls back.
            done = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        sqlite3* db;
        bool done = false;
    };

    template <class... Args>
    bool Change(const char* sql, const Args&... args) {
        std::lock_guard lock(mutex_);
        // False means that the statement failed or matched no row. SQLite counts matched rows even
        // if their values stay the same, so repeating a change still returns true. The lock covers
        // both steps because the count belongs to the connection.
        return Statement(db_, sql).Bind(args...).Run() && sqlite3_changes(db_) > 0;
    }

    template <class... Args>
    std::vector<LevelRecord> Levels(const std::string& where, const Args&... args) {
        std::lock_guard lock(mutex_);
        // Only fixed SQL may be passed as `where`; values go through `args` to be bound.
        Statement s(db_, (std::string("SELECT ") + kLevelColumns + " FROM levels " + where).c_str());
        s.Bind(args...);
        std::vector<LevelRecord> out;
        while (s.Step()) out.push_back(ReadLevel(s));
        return out;
    }

    // Caller holds the lock and a transaction: the player's stars move with them to the new country.
    void MoveCountry(int64_t playerId, const std::string& country) {
        Statement old(db_, "SELECT stars, country FROM players WHERE id = ?");
        // Returning when the country is unchanged saves three writes that would cancel out.
        if (!old.Bind(playerId).Step() || old.Text(1) == country) return;
        const int stars = static_cast<int>(old.Int(0));
        // A player with 30 stars takes 30 from the old total and adds 30 to the new one, so the
        // sum over all countries stays the same.
        AddCountryStars(old.Text(1), -stars);
        Statement(db_, "UPDATE players SET country = ? WHERE id = ?").Bind(country, playerId).Run();
        AddCountryStars(country, stars);
    }
    void AddCountryStars(const std::string& country, int delta) {
        // A player with no country yet belongs to no total, and a zero change needs no row.
        if (country.empty() || delta == 0) return;
        // Creates the country's row with its first stars, or adds to the one that exists;
        // "excluded" is SQLite's name for the row that could not be inserted.
        Statement(db_, "INSERT INTO countries (country, stars) VALUES (?, ?) "
                       "ON CONFLICT (country) DO UPDATE SET stars = stars + excluded.stars")
            .Bind(country, delta)
            .Run();
    }

    sqlite3* db_;
    std::mutex mutex_;
};

// Runs one or more statements. The message is allocated by SQLite and has to go back through
// sqlite3_free, after it was copied into `error`.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& dataDir, std::string& error) {
    std::error_code ec;
    // A failure here is not reported on its own; opening the file then fails and gives the
    // message.
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = (std::filesystem::path(dataDir) / "mirelo-server.db").string();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite usually returns a handle even when opening fails, and it must be closed; closing
        // a null one does nothing.
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Waits up to 5 seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 5000);
    // WAL: readers never wait for the writer; NORMAL sync keeps every commit across a crash of the
    // process (a power cut may lose the last ones).
    if (!Exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;", error)) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
    // A new database reports 0, so all the steps below run on it.
    int current = sqlite3_step(version) == SQLITE_ROW ? sqlite3_column_int(version, 0) : 0;
    // The query has to be finished before the schema changes that follow.
    sqlite3_finalize(version);
    const int latest = static_cast<int>(std::size(kMigrations));
    // Entry v leads from version v to v + 1. Steps already released must not be edited or
    // reordered, since databases past them will not run them again; changes go at the end.
    for (int v = current; v < latest; ++v) {
        // The version number is set inside the same transaction as the tables, so a step that
        // breaks off leaves neither behind and can be run again.
        const std::string step = std::string("BEGIN; ") + kMigrations[v] + "; PRAGMA user_version = " + std::to_string(v + 1) + "; COMMIT;";
        if (!Exec(db, step.c_str(), error)) {
            // sqlite3_exec stops at the failing statement with the transaction still open, so it
            // is undone before closing.
            Exec(db, "ROLLBACK", error);
            error = "migration " + std::to_string(v + 1) + " of " + path + " failed: " + error;
            sqlite3_close_v2(db);
            return nullptr;
        }
    }
    // The loop above does nothing in this case. The file is refused because its schema holds steps
    // this program does not know.
    if (current > latest) {
        error = path + " was written by a newer server (schema " + std::to_string(current) + ")";
        sqlite3_close_v2(db);
        return nullptr;
    }
    // From here the store owns the connection and closes it in its destructor.
    return std::make_unique<SqliteStore>(db);
}
