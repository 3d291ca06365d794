/*
 * Exercises the key-value store Prefs against real SQLite files in a temporary folder: typed round
 * trips, defaults, file permissions, damaged files, a writer killed mid-write and a disk that
 * refuses writes. Prefs is called without an instance, so the process has one current store, and a
 * test that needs another file or a fork closes it first. The crash test recognises a whole value
 * by recomputing it with MakeValue and GenerationOf, and IntegrityCheck looks at the file through
 * a connection of its own.
 */
#include "engine/platform/Prefs.h"

#include "tests/engine/platform/FullDisk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <thread>

namespace {

class PrefsStore : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char dirTemplate[] = "/tmp/mirelo-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(dirTemplate), nullptr);
        dir = dirTemplate;
        path = dir + "/prefs.db";
        ASSERT_TRUE(Prefs::Open(path));
    }
    void TearDown() override {
        // Close comes before the folder goes, while SQLite may still hold the file and its log
        // open. It also runs after tests that have already closed the store themselves.
        Prefs::Close();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    std::string path;
};

// A value that names its own key and generation, so a reader can tell a complete value from a torn one.
// Sizes vary so the rows span a different number of pages from one write to the next.
std::string MakeValue(int key, int generation) {
    std::string head = std::to_string(key) + ":" + std::to_string(generation) + ":";
    // Sizes run from 20000 to 109999 bytes. Key 1, generation 2 gives 15838 + 104729 = 120567, the
    // modulo leaves 30567, and the value is 50567 bytes long.
    size_t size = 20000 + static_cast<size_t>((generation * 7919 + key * 104729) % 90000);
    std::string v = head;
    v.reserve(size);
    // The letter depends on position, generation and key, so bytes left over from the previous
    // generation do not fit: index 4 of key 1 is 'x' in generation 2 and 'y' in generation 3.
    for (size_t i = v.size(); i < size; ++i) v.push_back(static_cast<char>('a' + (i * 31 + generation + key) % 26));
    return v;
}

// The generation of a complete value of `key`, or -1 when the text is not one.
int GenerationOf(int key, const std::string& value) {
    size_t first = value.find(':');
    // When there is no colon at all, first + 1 wraps from npos to 0; this search then finds
    // nothing either and the check below answers -1.
    size_t second = value.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) return -1;
    if (value.substr(0, first) != std::to_string(key)) return -1;
    int generation = std::atoi(value.substr(first + 1, second - first - 1).c_str());
    // Rebuilding the value and comparing it covers the length and every byte, so a cut or mixed
    // value gives -1 even if its head is intact. It also rejects a head that atoi could not read
    // as a number and turned into 0.
    return MakeValue(key, generation) == value ? generation : -1;
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database that would
    // pass. Write access lets SQLite recover the log a killed writer leaves behind.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The column text belongs to the statement, which is why it is copied into result before
        // this call.
        sqlite3_finalize(s);
    }
    // SQLite can hand back a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return result;
}

}  // namespace

TEST_F(PrefsStore, ValuesRoundTripByType) {
    // The length is given because the string would otherwise end at the zero byte. The last byte,
    // 0xff, is not valid UTF-8, so the store has to keep raw bytes.
    const std::string binaryish("a\0b\xff", 4);
    EXPECT_TRUE(Prefs::SetString("s", "水管 pipe"));
    EXPECT_TRUE(Prefs::SetString("bin", binaryish));
    EXPECT_TRUE(Prefs::SetString("empty", ""));
    EXPECT_TRUE(Prefs::SetInt("max", std::numeric_limits<int>::max()));
    EXPECT_TRUE(Prefs::SetInt("min", std::numeric_limits<int>::min()));
    EXPECT_TRUE(Prefs::SetFloat("f", 0.1f));
    EXPECT_EQ(Prefs::GetString("s"), "水管 pipe");
    EXPECT_EQ(Prefs::GetString("bin"), binaryish);
    // The default differs from the stored value, which tells a stored empty string from a missing
    // key.
    EXPECT_EQ(Prefs::GetString("empty", "default"), "");
    EXPECT_EQ(Prefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(Prefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Prefs::GetFloat("f"), 0.1f);
    // Overwriting replaces the value and its type.
    EXPECT_TRUE(Prefs::SetInt("s", 5));
    EXPECT_EQ(Prefs::GetInt("s"), 5);
}

TEST_F(PrefsStore, MissingKeysAndOtherTypesAnswerTheDefault) {
    EXPECT_FALSE(Prefs::HasKey("nope"));
    EXPECT_EQ(Prefs::GetString("nope", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("nope", 9), 9);
    EXPECT_EQ(Prefs::GetFloat("nope", 2.5f), 2.5f);
    // Types are not converted on reading: the text "12" is no int, and the int 12 is neither text
    // nor a float.
    Prefs::SetString("text", "12");
    Prefs::SetInt("int", 12);
    EXPECT_EQ(Prefs::GetInt("text", -1), -1);
    EXPECT_EQ(Prefs::GetString("int", "d"), "d");
    EXPECT_EQ(Prefs::GetFloat("int", 2.5f), 2.5f);
}

TEST_F(PrefsStore, KeysAreDataNotSql) {
    // The keys cover a quote that ends a literal, a bound-parameter name, the wildcards of LIKE
    // and GLOB, and the empty key.
    const std::string keys[] = {"'); DROP TABLE prefs; --", "a'b", "?1", "%_*", ""};
    // All keys are written before the first is read, so a key that matched another key's row would
    // show up as a wrong value.
    for (const auto& key : keys) EXPECT_TRUE(Prefs::SetString(key, key + "!")) << key;
    for (const auto& key : keys) EXPECT_EQ(Prefs::GetString(key), key + "!") << key;
}

TEST_F(PrefsStore, DeleteKeyAndDeleteAll) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    EXPECT_TRUE(Prefs::DeleteKey("a"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(Prefs::DeleteKey("never-there"));
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));
    EXPECT_TRUE(Prefs::DeleteAll());
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_TRUE(Prefs::SetInt("a", 3));  // the store still works after clearing
    EXPECT_EQ(Prefs::GetInt("a"), 3);
}

TEST_F(PrefsStore, ValuesPersistAcrossReopenAndTheFileIsOwnerOnly) {
    Prefs::SetString("mirelo_player_key", "{\"level\":3}");
    Prefs::SetFloat("volume", 0.75f);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetString("mirelo_player_key"), "{\"level\":3}");
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.75f);
    // The -wal file is SQLite's write-ahead log. It holds the same values as the store, so it
    // needs the same mode, and it is checked while the store is open because SQLite normally
    // removes it at the last close.
    for (const std::string& file : {path, path + "-wal"}) {
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
}

TEST_F(PrefsStore, ClosedOrUnopenableStoreFailsQuietly) {
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_FALSE(Prefs::SetInt("a", 1));
    EXPECT_EQ(Prefs::GetInt("a", 4), 4);
    EXPECT_FALSE(Prefs::DeleteAll());
    // Open does not create missing parent folders.
    EXPECT_FALSE(Prefs::Open(dir + "/missing-folder/prefs.db"));
    EXPECT_FALSE(Prefs::Open(dir));  // a directory
    EXPECT_FALSE(Prefs::IsOpen());
}

// A damaged store never locks the player out: it moves aside, a fresh store opens, and whatever of it
// still reads is copied over. (Opening used to fail, and the game with it, on every start.)
TEST_F(PrefsStore, ADamagedStoreMovesAsideAndWhatStillReadsIsKept) {
    // 200 records of 300 bytes make 60000 bytes of values, enough to spread over many pages, so
    // cutting the file in half loses part of them.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(Prefs::SetString("k" + std::to_string(i), std::string(300, 'x')));
    // The last close folds the write-ahead log into the main file, so the size and the pristine
    // copy taken below cover the records.
    Prefs::Close();
    const auto size = std::filesystem::file_size(path);
    struct Case {
        const char* what;
        std::function<void()> damage;
        int kept;   // records that must come over; -1: as many as still read
    };
    auto overwrite = [&](std::uintmax_t at, const std::string& bytes) {
        int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at)), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    };
    // A fixed seed gives the same noise in every run. Written at offset 0, it covers the SQLite
    // file header, so nothing can be read and no record is expected back.
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    const std::string pristine = dir + "/pristine.db";
    ASSERT_TRUE(std::filesystem::copy_file(path, pristine));
    const Case cases[] = {
        {"cut short", [&] { std::filesystem::resize_file(path, size / 2); }, -1},
        {"random bytes", [&] { overwrite(0, noise); }, 0},
        {"another schema",
         [&] {
             std::filesystem::remove(path);
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, number INTEGER)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         0},
        {"a table the store cannot write to, its records readable",
         [&] {
             std::filesystem::remove(path);
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             // The value column has no declared type, so SQLite keeps 'one' as text and 7 as an
             // integer, which the typed getters below depend on. Both keys lie in the k0 to k199
             // range that is counted.
             sqlite3_exec(db, "CREATE TABLE prefs (key TEXT, value); INSERT INTO prefs VALUES ('k1', 'one'), ('k7', 7)",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This also clears the log files and any store moved aside by an earlier case; a log left
        // beside a fresh copy could be taken for its own. pristine.db does not match the prefix
        // and stays.
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().starts_with("prefs.db")) std::filesystem::remove(entry.path());
        std::filesystem::copy_file(pristine, path);
        c.damage();
        // Open succeeds in spite of the damage; DamagedStoreMovedTo is what tells that a store was
        // replaced.
        ASSERT_TRUE(Prefs::Open(path));
        const std::string aside = Prefs::DamagedStoreMovedTo();
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(aside.starts_with(path + ".damaged-")) << aside;
        EXPECT_TRUE(std::filesystem::exists(aside));
        int kept = 0;
        for (int i = 0; i < 200; ++i) kept += Prefs::HasKey("k" + std::to_string(i));
        if (c.kept >= 0) {
            EXPECT_EQ(kept, c.kept);
        }
        // Two kept records occur in the last case alone, and their values and types must have come
        // over as well as their keys.
        if (c.kept == 2) {
            EXPECT_EQ(Prefs::GetString("k1"), "one");
            EXPECT_EQ(Prefs::GetInt("k7"), 7);
        }
        EXPECT_TRUE(Prefs::SetString("after", "works"));
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(path));   // the fresh store is sound: no second move
        EXPECT_EQ(Prefs::DamagedStoreMovedTo(), "");
        EXPECT_EQ(Prefs::GetString("after"), "works");
        Prefs::Close();
        std::filesystem::remove(aside);
    }
}

// Each round forks a writer, kills it at a random moment and checks that every key holds its last
// acknowledged value or, for the one write that may have been under way, the new one. The same
// file is used for all rounds, so later writers start from what earlier ones left.
TEST_F(PrefsStore, AKilledWriterLeavesOldOrNewValue) {
    constexpr int kKeys = 6;
    Prefs::Close();  // the child opens its own connection; never share one across fork
    std::mt19937 random(12345);
    std::map<int, int> acknowledged;  // key → generation of its last write that returned
    int nextGeneration = 1;
    for (int round = 0; round < 8; ++round) {
        int ack[2];
        ASSERT_EQ(pipe(ack), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Writes (g, k0), (g, k1), ... (g+1, k0) ..., telling the parent after each returns.
            close(ack[0]);
            // The child leaves through _exit, so it does not run the parent's exit handlers or
            // flush its buffers. The codes 2, 3 and 4 name the step that failed and appear in the
            // parent's message.
            if (!Prefs::Open(path)) _exit(2);
            for (int generation = nextGeneration;; ++generation) {
                for (int key = 0; key < kKeys; ++key) {
                    if (!Prefs::SetString("k" + std::to_string(key), MakeValue(key, generation))) _exit(3);
                    int message[2] = {key, generation};
                    // A pipe write this small is atomic, so the parent reads whole messages even
                    // if the kill comes right here.
                    if (write(ack[1], message, sizeof message) != sizeof message) _exit(4);
                }
            }
        }
        // The parent has to drop its copy of the write end, or the draining loop below would wait
        // forever instead of seeing the end of the pipe.
        close(ack[1]);
        int message[2];
        int lastKey = -1, lastGeneration = 0;
        auto receive = [&] {
            if (read(ack[0], message, sizeof message) != static_cast<ssize_t>(sizeof message)) return false;
            acknowledged[message[0]] = lastGeneration = message[1];
            lastKey = message[0];
            return true;
        };
        // Wait for the first write to return, then kill at a random moment.
        ASSERT_TRUE(receive());
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with " << WEXITSTATUS(status);
        // Reports sent before the kill can still sit in the pipe; missing one would make an
        // acknowledged value look unexpected.
        while (receive()) {
        }
        close(ack[0]);
        // The one write that may have been under way when the writer died.
        int pendingKey = (lastKey + 1) % kKeys;
        int pendingGeneration = pendingKey == 0 ? lastGeneration + 1 : lastGeneration;

        // This runs before Prefs::Open, which would move a damaged file aside and leave a sound
        // one to check.
        ASSERT_EQ(IntegrityCheck(path), "ok") << "round " << round;
        ASSERT_TRUE(Prefs::Open(path));
        for (int key = 0; key < kKeys; ++key) {
            std::string k = "k" + std::to_string(key);
            bool pending = key == pendingKey;
            // A key with no acknowledged write must be absent, except the pending one, which may
            // have landed and is then checked like the others.
            if (!acknowledged.count(key) && (!pending || !Prefs::HasKey(k))) {
                EXPECT_FALSE(Prefs::HasKey(k)) << k << " written without being set, round " << round;
                continue;
            }
            int generation = GenerationOf(key, Prefs::GetString(k));
            ASSERT_GE(generation, 0) << "damaged value for " << k << " in round " << round;
            bool isOld = acknowledged.count(key) && generation == acknowledged[key];
            bool isNew = pending && generation == pendingGeneration;
            EXPECT_TRUE(isOld || isNew) << k << " holds generation " << generation << ", round " << round;
            // If the pending write landed, it is the old value that the next round must find.
            acknowledged[key] = generation;
        }
        Prefs::Close();
        // After (5, 4) the pending write is generation 5, so the next writer starts at 6 and no
        // generation stands for two different writes.
        nextGeneration = lastGeneration + 2;  // past anything the killed writer may have begun
    }
}

// A write the disk refuses is kept in memory, where reads see it (one change per key, the latest),
// and is written once the disk takes writes again: by the next write that succeeds, by a retry, or at
// the close. The store file never holds a torn value meanwhile.
TEST_F(PrefsStore, RefusedWritesWaitInMemoryUntilTheDiskTakesThemAgain) {
    struct Case {
        const char* how;
        std::function<void()> recover;
    };
    const Case cases[] = {
        {"the next write", [] { EXPECT_TRUE(Prefs::SetInt("other", 1)); }},
        {"a retry", [] { EXPECT_TRUE(Prefs::WritePending()); }},
        {"the close", [] {}},
    };
    Prefs::Close();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string store = dir + "/full" + std::to_string(n++) + ".db";
        {
            FullDisk disk;
            ASSERT_TRUE(Prefs::Open(store));
            ASSERT_TRUE(Prefs::SetString("record", "v1"));
            ASSERT_TRUE(Prefs::SetInt("music", 1));

            disk.SetFull(true);
            EXPECT_FALSE(Prefs::SetString("record", "v2"));
            EXPECT_FALSE(Prefs::SetString("record", "v3"));
            EXPECT_FALSE(Prefs::SetFloat("volume", 0.5f));
            EXPECT_FALSE(Prefs::DeleteKey("music"));
            EXPECT_GT(disk.RefusedWrites(), 0);
            // Four refused changes leave three entries: v3 replaced v2 for "record", and the
            // deletion of "music" waits just as a value does.
            EXPECT_EQ(Prefs::PendingWrites(), 3u);
            EXPECT_EQ(Prefs::GetString("record"), "v3");
            EXPECT_TRUE(Prefs::HoldsText("record"));
            EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
            EXPECT_FALSE(Prefs::HasKey("music"));
            EXPECT_EQ(Prefs::GetInt("music", 7), 7);
            EXPECT_FALSE(Prefs::WritePending()) << "still full";
            EXPECT_EQ(IntegrityCheck(store), "ok");

            disk.SetFull(false);
            c.recover();
            Prefs::Close();
        }
        // Reopening proves that the values came from the file and not from the memory of the store
        // that was closed.
        ASSERT_TRUE(Prefs::Open(store));
        EXPECT_EQ(Prefs::PendingWrites(), 0u);
        EXPECT_EQ(Prefs::GetString("record"), "v3");
        EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
        EXPECT_FALSE(Prefs::HasKey("music"));
        Prefs::Close();
    }
}
