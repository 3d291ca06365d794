#include "engine/platform/Prefs.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
struct DatabaseDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// A stored value as it reads: text, an integer, a real, or anything else (a blob, never written here).
struct Blob {};
using Value = std::variant<std::string, int64_t, double, Blob>;

// One change of a key: a new value, or none for a deletion.
struct Change {
    std::string key;
    std::optional<Value> value;
};

// Statements are declared after the connection so they are finalised before it closes.
struct Store {
    std::unique_ptr<sqlite3, DatabaseDeleter> db;
    Statement upsert, select, remove, removeAll;
    std::vector<Change> pending;   // changes that failed to write, oldest first, one per key
};

std::mutex& StoreMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<Store>& TheStore() {
    static std::unique_ptr<Store> s;
    return s;
}

void LogFailure(sqlite3* db, const char* what) {
    Log::Error(std::string("Prefs ") + what + " failed: " + (db ? sqlite3_errmsg(db) : "store not open"));
}

bool Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        LogFailure(db, "prepare");
        return false;
    }
    out.reset(s);
    return true;
}

bool Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogFailure(db, sql);
        return false;
    }
    return true;
}

// Resets and unbinds a statement whatever happens to its step.
struct StepScope {
    sqlite3_stmt* s;
    ~StepScope() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

bool BindKey(sqlite3_stmt* s, const std::string& key) {
    return sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

int BindValue(sqlite3_stmt* s, int at, const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return sqlite3_bind_text(s, at, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    if (const auto* integer = std::get_if<int64_t>(&value)) return sqlite3_bind_int64(s, at, *integer);
    if (const auto* real = std::get_if<double>(&value)) return sqlite3_bind_double(s, at, *real);
    return SQLITE_MISUSE;
}

// One change, as its own transaction.
bool Apply(Store& st, const Change& change) {
    sqlite3_stmt* s = change.value ? st.upsert.get() : st.remove.get();
    StepScope scope{s};
    return BindKey(s, change.key) && (!change.value || BindValue(s, 2, *change.value) == SQLITE_OK) &&
           sqlite3_step(s) == SQLITE_DONE;
}

// Tries every waiting change in order; those that fail again keep waiting. True when none is left.
bool ApplyPending(Store& st) {
    std::vector<Change> failed;
    for (Change& change : st.pending)
        if (!Apply(st, change)) failed.push_back(std::move(change));
    st.pending = std::move(failed);
    return st.pending.empty();
}

// A change waits with the others (in place of an older change of its key), and all are tried in order.
bool Write(Change change, const char* what) {
    std::lock_guard lock(StoreMutex());
    Store* st = TheStore().get();
    if (!st) {
        LogFailure(nullptr, what);
        return false;
    }
    const bool waited = !st->pending.empty();
    std::erase_if(st->pending, [&](const Change& c) { return c.key == change.key; });
    const std::string key = change.key;
    st->pending.push_back(std::move(change));
    if (ApplyPending(*st)) {
        if (waited) Log::Info("Prefs: the changes kept in memory are written now");
        return true;
    }
    for (const Change& c : st->pending)
        if (c.key == key) {
            Log::Error(std::string("Prefs ") + what + " failed: " + sqlite3_errmsg(st->db.get()) +
                       "; kept in memory until a write succeeds (" + std::to_string(st->pending.size()) +
                       " waiting)");
            return false;
        }
    return true;
}

// What `key` holds, a waiting change first; nothing when it is absent.
std::optional<Value> Read(const std::string& key) {
    std::lock_guard lock(StoreMutex());
    Store* st = TheStore().get();
    if (!st) {
        LogFailure(nullptr, "read");
        return std::nullopt;
    }
    for (const Change& c : st->pending)
        if (c.key == key) return c.value;
    sqlite3_stmt* s = st->select.get();
    StepScope scope{s};
    if (!BindKey(s, key)) {
        LogFailure(st->db.get(), "read");
        return std::nullopt;
    }
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) LogFailure(st->db.get(), "read");
        return std::nullopt;
    }
    switch (sqlite3_column_type(s, 0)) {
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            return Value{std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)))};
        }
        case SQLITE_INTEGER: return Value{int64_t{sqlite3_column_int64(s, 0)}};
        case SQLITE_FLOAT: return Value{sqlite3_column_double(s, 0)};
        default: return Value{Blob{}};
    }
}

template <class T>
const T* As(const std::optional<Value>& value) {
    return value ? std::get_if<T>(&*value) : nullptr;
}

// Opens the store file as the game uses it; false (logged) when it cannot or the file is not a sound
// store of ours.
bool OpenStore(const std::string& dbPath, std::unique_ptr<Store>& out) {
    auto st = std::make_unique<Store>();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(dbPath.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    st->db.reset(raw);
    if (rc != SQLITE_OK) {
        LogFailure(raw, "open");
        return false;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 2000);
    if (!Exec(raw, "PRAGMA journal_mode=WAL") || !Exec(raw, "PRAGMA synchronous=FULL") ||
        !Exec(raw,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID"))
        return false;
    // journal_mode can silently stay as it was (for example on a read-only medium): check it.
    Statement mode;
    if (!Prepare(raw, "PRAGMA journal_mode", mode)) return false;
    if (sqlite3_step(mode.get()) != SQLITE_ROW ||
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0))) != "wal") {
        Log::Error("Prefs open failed: write-ahead log unavailable for " + dbPath);
        return false;
    }
    mode.reset();
    // A file cut short can open and still fail on its first read: check every page now (a few ms).
    Statement check;
    if (!Prepare(raw, "PRAGMA quick_check", check)) return false;
    if (sqlite3_step(check.get()) != SQLITE_ROW ||
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) != "ok") {
        Log::Error("Prefs open failed: " + dbPath + " is damaged");
        return false;
    }
    check.reset();
    if (!Prepare(raw, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 st->upsert) ||
        !Prepare(raw, "SELECT value FROM prefs WHERE key = ?1", st->select) ||
        !Prepare(raw, "DELETE FROM prefs WHERE key = ?1", st->remove) ||
        !Prepare(raw, "DELETE FROM prefs", st->removeAll))
        return false;
    out = std::move(st);
    return true;
}

std::string& MovedAside() {
    static std::string path;
    return path;
}

// A store that exists but cannot be used would keep the game from ever starting: its files move aside
// (named with the time), a fresh store replaces it, and every record the old one still yields is
// copied over. False when even that fails (a read-only folder, say).
bool RecoverDamagedStore(const std::string& dbPath, std::unique_ptr<Store>& out) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string aside = dbPath + ".damaged-" + stamp;
    for (int n = 2; ::access(aside.c_str(), F_OK) == 0; ++n)   // never over an older one
        aside = dbPath + ".damaged-" + stamp + "-" + std::to_string(n);
    if (::rename(dbPath.c_str(), aside.c_str()) != 0) {
        Log::Error("Prefs: cannot move the damaged store " + dbPath + " aside");
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"})
        if (::rename((dbPath + suffix).c_str(), (aside + suffix).c_str()) != 0) ::unlink((dbPath + suffix).c_str());
    int fd = DataFolder::OpenOwnerOnly(dbPath, O_RDWR);
    if (fd < 0) return false;
    ::close(fd);
    if (!OpenStore(dbPath, out)) return false;

    // Whatever of the old store still reads, read-only and row by row until the first damaged page.
    int kept = 0;
    sqlite3* old = nullptr;
    if (sqlite3_open_v2(aside.c_str(), &old, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
        Statement rows;
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(old, "SELECT key, value FROM prefs", -1, &raw, nullptr) == SQLITE_OK) rows.reset(raw);
        while (rows && sqlite3_step(rows.get()) == SQLITE_ROW) {
            if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) continue;
            sqlite3_stmt* up = out->upsert.get();
            StepScope scope{up};
            if (sqlite3_bind_value(up, 1, sqlite3_column_value(rows.get(), 0)) == SQLITE_OK &&
                sqlite3_bind_value(up, 2, sqlite3_column_value(rows.get(), 1)) == SQLITE_OK && sqlite3_step(up) == SQLITE_DONE)
                ++kept;
        }
    }
    sqlite3_close_v2(old);
    MovedAside() = aside;
    Log::Error("Prefs: the store " + dbPath + " could not be read; it is kept as " + aside + ", " +
               std::to_string(kept) + " records of it were copied into a fresh store");
    return true;
}

}  // namespace

bool Prefs::Open(const std::string& dbPath) {
    Close();
    MovedAside().clear();
    // Create the file ourselves so it is owner-only from its first byte; SQLite gives its
    // -wal and -shm files the same permissions.
    int fd = DataFolder::OpenOwnerOnly(dbPath, O_RDWR);
    if (fd < 0) {
        Log::Error("Prefs open failed: cannot create " + dbPath);
        return false;
    }
    ::close(fd);
    std::unique_ptr<Store> st;
    if (!OpenStore(dbPath, st) && !RecoverDamagedStore(dbPath, st)) return false;
    std::lock_guard lock(StoreMutex());
    TheStore() = std::move(st);
    return true;
}

const std::string& Prefs::DamagedStoreMovedTo() { return MovedAside(); }

void Prefs::Close() {
    std::lock_guard lock(StoreMutex());
    if (Store* st = TheStore().get(); st && !st->pending.empty()) {
        if (ApplyPending(*st))   // the last chance
            Log::Info("Prefs: the changes kept in memory are written now");
        else
            Log::Error("Prefs: " + std::to_string(st->pending.size()) + " changes could not be written and are lost");
    }
    TheStore().reset();
}

bool Prefs::IsOpen() {
    std::lock_guard lock(StoreMutex());
    return TheStore() != nullptr;
}

bool Prefs::SetString(const std::string& key, const std::string& value) { return Write({key, Value{value}}, "SetString"); }

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    const auto value = Read(key);
    const auto* text = As<std::string>(value);
    return text ? *text : defaultValue;
}

bool Prefs::SetInt(const std::string& key, int value) { return Write({key, Value{int64_t{value}}}, "SetInt"); }

int Prefs::GetInt(const std::string& key, int defaultValue) {
    const auto value = Read(key);
    const auto* integer = As<int64_t>(value);
    // A value written by another tool may not fit the game's 32-bit ints: treat it as absent.
    if (!integer || *integer < std::numeric_limits<int>::min() || *integer > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*integer);
}

bool Prefs::SetFloat(const std::string& key, float value) { return Write({key, Value{double{value}}}, "SetFloat"); }

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    const auto value = Read(key);
    const auto* real = As<double>(value);
    return real ? static_cast<float>(*real) : defaultValue;
}

bool Prefs::HasKey(const std::string& key) { return Read(key).has_value(); }

bool Prefs::HoldsText(const std::string& key) { return As<std::string>(Read(key)) != nullptr; }

bool Prefs::CopyKey(const std::string& from, const std::string& to) {
    std::lock_guard lock(StoreMutex());
    Store* st = TheStore().get();
    if (!st) {
        LogFailure(nullptr, "CopyKey");
        return false;
    }
    Statement copy;
    if (!Prepare(st->db.get(),
                 "INSERT INTO prefs (key, value) SELECT ?2, value FROM prefs WHERE key = ?1 "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 copy))
        return false;
    if (!BindKey(copy.get(), from) ||
        sqlite3_bind_text(copy.get(), 2, to.data(), static_cast<int>(to.size()), SQLITE_TRANSIENT) != SQLITE_OK ||
        sqlite3_step(copy.get()) != SQLITE_DONE || sqlite3_changes(st->db.get()) != 1) {
        LogFailure(st->db.get(), "CopyKey");
        return false;
    }
    return true;
}

bool Prefs::DeleteKey(const std::string& key) { return Write({key, std::nullopt}, "DeleteKey"); }

bool Prefs::DeleteAll() {
    std::lock_guard lock(StoreMutex());
    Store* st = TheStore().get();
    if (!st) {
        LogFailure(nullptr, "DeleteAll");
        return false;
    }
    st->pending.clear();
    sqlite3_stmt* s = st->removeAll.get();
    StepScope scope{s};
    if (sqlite3_step(s) != SQLITE_DONE) {
        LogFailure(st->db.get(), "DeleteAll");
        return false;
    }
    return true;
}

size_t Prefs::PendingWrites() {
    std::lock_guard lock(StoreMutex());
    return TheStore() ? TheStore()->pending.size() : 0;
}

bool Prefs::WritePending() {
    std::lock_guard lock(StoreMutex());
    Store* st = TheStore().get();
    if (!st || st->pending.empty()) return true;
    if (!ApplyPending(*st)) return false;
    Log::Info("Prefs: the changes kept in memory are written now");
    return true;
}
