#pragma once
// The key-value preference store (string, int and float by key) on one SQLite file.
// Every Set* is its own transaction and durable when it returns (WAL, synchronous FULL), so a crash
// or a killed process leaves each key with its old or its new value, never a damaged one.
// Failures are logged and reported as false or as the caller's default; nothing throws.
// A write that fails (a full disk, a read-only medium) is kept in memory, where reads see it, and is
// written, in the order it was made, by the next write that succeeds, by WritePending() and at Close().
// A key holds one type: Get* of another type answers the default.
#include <string>

class Prefs {
public:
    // Opens (creating with owner-only permissions) the store; closes any store open before.
    // A store that exists but cannot be read (cut short, overwritten, another schema) is moved aside as
    // dbPath.damaged-<UTC time>, its readable records are copied into a fresh store, and the open
    // succeeds; DamagedStoreMovedTo() then names the old file ("" after a normal open).
    static bool Open(const std::string& dbPath);
    static const std::string& DamagedStoreMovedTo();
    static void Close();
    static bool IsOpen();

    static bool SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static bool SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);

    static bool HasKey(const std::string& key);
    // True when the key holds text (what GetString reads); false when it is absent or of another type.
    static bool HoldsText(const std::string& key);
    // Copies whatever `from` holds, of any type, to `to` (for keeping a value aside unread).
    static bool CopyKey(const std::string& from, const std::string& to);
    static bool DeleteKey(const std::string& key);
    static bool DeleteAll();

    // Writes that failed and wait in memory.
    static size_t PendingWrites();
    // Tries them again (quietly: their first failure was logged); true when none is left.
    static bool WritePending();
};
