#pragma once
// The persistent data folder: $XDG_DATA_HOME/mirelo, else ~/.local/share/mirelo, or the folder given
// with --data-dir. Created owner-only (0700) on first use.
#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <vector>

class DataFolder {
public:
    static void Set(const std::string& path);  // an override such as --data-dir; "" returns to the default
    // The folder, created if needed; "" when it cannot be created (logged).
    static std::string Root();
    // Root() + "/" + relative. A relative path that is absolute or climbs out with ".." is refused
    // with "" (file names in it can come from outside, such as a digest of a downloaded address).
    static std::string Path(const std::string& relative);
    static std::string DefaultRoot();
    // The cache folder (what can be made again, such as rasterised pictures): $XDG_CACHE_HOME/mirelo,
    // else ~/.cache/mirelo, or the folder given to SetCache; created 0700; "" when it cannot be made.
    static std::string CacheRoot();
    static void SetCache(const std::string& path);   // "" returns to the default
    // Opens a file the game creates (log, analytics, store): created owner-only (0600), never through
    // a symbolic link. `flags` adds the access mode and the like (O_WRONLY | O_APPEND); -1 on failure.
    static int OpenOwnerOnly(const std::string& path, int flags);
    // Writes the whole file or nothing: into path + ".part", then renamed over `path`, so a crash
    // or a full disk never leaves half a file under the real name. False on failure.
    static bool WriteWhole(const std::string& path, std::span<const uint8_t> bytes);
    // The whole file; false when it cannot be read.
    static bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes);
    // The whole file as text (its bytes as they are); nothing when it cannot be read.
    static std::optional<std::string> ReadWhole(const std::string& path);
};
