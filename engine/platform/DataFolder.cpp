/*
 * Finds, creates and guards the folders for persistent and cached data, and reads and writes
 * files. Root and CacheRoot choose an override first, then the XDG variable, then the home folder,
 * and remember what they made under one shared lock. Path builds on Root, and WriteWhole on
 * OpenOwnerOnly. Failures come back as empty strings, -1, false or an empty optional, not as
 * exceptions thrown here.
 */
#include "engine/platform/DataFolder.h"

#include "engine/platform/Log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace {

// The mutex guards all the strings. The created paths are compared with the path wanted now, so a
// changed environment variable leads to a new mkdir as well.
struct FolderState {
    std::mutex mutex;
    std::string overridePath;
    std::string created;  // the root already made, so first use pays the mkdir once
    std::string cacheOverride;
    std::string cacheCreated;
};
FolderState& State() {
    static FolderState s;
    return s;
}

// HOME wins; when it is unset or empty, the password database is asked.
std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "";
}

// mkdir -p where every folder we create is 0700; folders that exist keep their permissions.
bool MakeFolders(const std::filesystem::path& path) {
    std::filesystem::path current;
    for (const auto& part : path) {
        current /= part;
        // For "/a/b" this tries "/", "/a" and "/a/b" in turn. EEXIST also covers a plain file of
        // that name, which is why the stat below must confirm a folder.
        if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void DataFolder::Set(const std::string& path) {
    std::lock_guard lock(State().mutex);
    State().overridePath = path;
    // Forgetting the created path makes the next Root() run mkdir again, even for the same folder.
    State().created.clear();
}

std::string DataFolder::DefaultRoot() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/mirelo";
    std::string home = HomeDirectory();
    if (home.empty()) return "";
    return home + "/.local/share/mirelo";
}

std::string DataFolder::Root() {
    FolderState& st = State();
    // The mutex is not recursive: DefaultRoot can be called under it only because it takes no lock
    // itself.
    std::lock_guard lock(st.mutex);
    std::string root = st.overridePath.empty() ? DefaultRoot() : st.overridePath;
    if (root.empty()) {
        Log::Error("DataFolder: no home folder to keep data in");
        return "";
    }
    if (st.created == root) return root;
    if (!MakeFolders(root)) {
        Log::Error("DataFolder: cannot create " + root + ": " + std::strerror(errno));
        return "";
    }
    st.created = root;
    return root;
}

void DataFolder::SetCache(const std::string& path) {
    std::lock_guard lock(State().mutex);
    State().cacheOverride = path;
    State().cacheCreated.clear();
}

std::string DataFolder::CacheRoot() {
    FolderState& st = State();
    std::lock_guard lock(st.mutex);
    std::string root = st.cacheOverride;
    if (root.empty()) {
        if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') root = std::string(xdg) + "/mirelo";
        else if (std::string home = HomeDirectory(); !home.empty()) root = home + "/.cache/mirelo";
    }
    if (root.empty() || st.cacheCreated == root) return root;
    // Unlike Root, this logs nothing, and as cacheCreated stays unset the next call tries again.
    if (!MakeFolders(root)) return "";   // no cache: everything is made afresh, nothing is lost
    st.cacheCreated = root;
    return root;
}

std::string DataFolder::Path(const std::string& relative) {
    std::filesystem::path rel(relative);
    bool escapes = relative.empty() || rel.is_absolute();
    // Whole components are compared, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : rel)
        if (part == "..") escapes = true;
    if (escapes) {
        Log::Error("DataFolder: refused path \"" + relative + "\"");
        return "";
    }
    std::string root = Root();
    return root.empty() ? "" : root + "/" + relative;
}

int DataFolder::OpenOwnerOnly(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    // A file left by an older build (or another umask) keeps its mode: tighten it.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    // Any group or other bit triggers the change: 0644 & 0077 is 0044, so the file becomes 0600.
    if ((st.st_mode & 0077) != 0) ::fchmod(fd, 0600);
    return fd;
}

bool DataFolder::WriteWhole(const std::string& path, std::span<const uint8_t> bytes) {
    if (path.empty()) return false;
    // The partial file sits beside the target, so the rename stays in one folder and can replace
    // the old file in one step.
    const std::string partial = path + ".part";
    int fd = OpenOwnerOnly(partial, O_WRONLY | O_TRUNC);
    if (fd < 0) return false;
    bool ok = ::ftruncate(fd, 0) == 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        // A write may take only part of the bytes: after 4096 of 10000, the next one asks for the
        // remaining 5904.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as failure, or the loop would never end.
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // close comes first in the && so that the descriptor is released even after a failed write;
    // its own error also fails the whole write.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(partial.c_str(), path.c_str()) == 0) return true;
    ::unlink(partial.c_str());
    return false;
}

std::optional<std::string> DataFolder::ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return std::nullopt;
    return text;
}

bool DataFolder::ReadWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Replaces what the caller's vector held, even if reading then fails; a file that does not
    // open leaves it untouched.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
