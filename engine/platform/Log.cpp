#include "engine/platform/Log.h"

#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace {
struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    LogLevel stderrLevel = LogLevel::Info;
    int nextObserver = 1;
    std::vector<std::pair<int, std::function<void(LogLevel, const std::string&)>>> observers;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warning: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}
}  // namespace

namespace {
bool IsKeyChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsWordChar(char c) { return IsKeyChar(c) || (c >= '0' && c <= '9'); }
bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// A bare value runs to the next separator.
bool IsBareValueChar(char c) { return !IsSpace(c) && c != '"' && c != ',' && c != '&' && c != ';' && c != '}'; }
bool IsCredentialChar(char c) {
    return (IsWordChar(c) && c != '_') || std::string_view("._~+/=-").find(c) != std::string_view::npos;
}

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view word) {
    if (s.size() - at < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(s[at + k])) != word[k]) return false;
    return true;
}

size_t SkipSpaces(std::string_view s, size_t at) {
    while (at < s.size() && IsSpace(s[at])) ++at;
    return at;
}

constexpr size_t kNone = std::string_view::npos;

// A sensitive key name at `at`, possibly inside a longer one ("facebookToken", "server_secret"): the end
// of the whole name, or kNone.
size_t SensitiveKeyEnd(std::string_view s, size_t at) {
    for (std::string_view word : {"token", "secret", "sign", "checksum", "password", "passwd", "apikey", "api_key",
                                  "access_key", "auth"})
        if (StartsWithNoCase(s, at, word)) {
            size_t end = at + word.size();
            while (end < s.size() && IsKeyChar(s[end])) ++end;
            return end;
        }
    return kNone;
}

// What follows a key name: an optional closing quote, then ':' or '=' with white space around it.
size_t SeparatorEnd(std::string_view s, size_t at) {
    if (at < s.size() && s[at] == '"') ++at;
    at = SkipSpaces(s, at);
    if (at == s.size() || (s[at] != ':' && s[at] != '=')) return kNone;
    return SkipSpaces(s, at + 1);
}

// One pass looks for its pattern at a position: on a hit, the text up to `keep` stays, `mask` follows
// and the scan goes on at `next`; otherwise `next` is where a hit may start.
struct Hit {
    size_t next;
    size_t keep = 0;
    const char* mask = nullptr;
};

// A key whose value is quoted: masked up to its closing quote, so a value with spaces leaks no part.
Hit QuotedValue(std::string_view s, size_t at) {
    size_t key = SensitiveKeyEnd(s, at);
    if (key == kNone) return {at + 1};
    // A miss here is a miss for every start inside the same name, so the scan goes on after it.
    size_t sep = SeparatorEnd(s, key);
    if (sep == kNone || sep == s.size() || s[sep] != '"') return {key};
    size_t v = sep + 1;
    while (v < s.size() && s[v] != '"') v += s[v] == '\\' ? 2 : 1;
    // A line cut short of the closing quote is masked to its end.
    return {std::min(v + 1, s.size()), sep + 1, "***\""};
}

// A key with a bare value (not masked already); an authorisation scheme word is masked with its value.
Hit BareValue(std::string_view s, size_t at) {
    size_t key = SensitiveKeyEnd(s, at);
    if (key == kNone) return {at + 1};
    size_t sep = SeparatorEnd(s, key);
    if (sep == kNone || sep == s.size() || s[sep] == '"' || s.substr(sep, 3) == "***") return {key};
    size_t value = sep;
    for (std::string_view scheme : {"bearer", "basic", "token"})
        if (StartsWithNoCase(s, sep, scheme)) {
            size_t after = SkipSpaces(s, sep + scheme.size());
            if (after > sep + scheme.size() && after < s.size() && IsBareValueChar(s[after])) value = after;
            break;
        }
    size_t end = value;
    while (end < s.size() && IsBareValueChar(s[end])) ++end;
    if (end == value) return {key};
    return {end, sep, "***"};
}

// An authorisation header's credentials, whatever key they stand under.
Hit SchemeCredentials(std::string_view s, size_t at) {
    if (at > 0 && IsWordChar(s[at - 1])) return {at + 1};
    for (std::string_view scheme : {"bearer", "basic"})
        if (StartsWithNoCase(s, at, scheme)) {
            size_t value = SkipSpaces(s, at + scheme.size());
            size_t end = value;
            while (end < s.size() && IsCredentialChar(s[end])) ++end;
            if (value > at + scheme.size() && end > value) return {end, at + scheme.size(), " ***"};
        }
    return {at + 1};
}

// A long hex run standing alone is a digest or a key.
Hit HexDigest(std::string_view s, size_t at) {
    if ((at > 0 && IsWordChar(s[at - 1])) || !IsHexDigit(s[at])) return {at + 1};
    size_t end = at;
    while (end < s.size() && IsHexDigit(s[end])) ++end;
    if (end - at >= 32 && (end == s.size() || !IsWordChar(s[end]))) return {end, at, "***"};
    return {end};
}

// A plain left-to-right scan with no recursion: a line of any length costs one walk per pass.
std::string Replace(std::string_view s, Hit (*find)(std::string_view, size_t)) {
    std::string out;
    out.reserve(s.size());
    size_t copied = 0;
    for (size_t at = 0; at < s.size();) {
        Hit hit = find(s, at);
        if (hit.mask) {
            out.append(s.substr(copied, hit.keep - copied)).append(hit.mask);
            copied = hit.next;
        }
        at = hit.next;
    }
    return out.append(s.substr(copied));
}
}  // namespace

std::string Log::Redact(std::string_view line) {
    std::string s = Replace(line, QuotedValue);
    s = Replace(s, BareValue);
    s = Replace(s, SchemeCredentials);
    return Replace(s, HexDigest);
}

void Log::Write(LogLevel level, std::string_view line) {
    std::string text = Redact(line);
    // One event, one line: embedded line breaks (say, in an address from outside) cannot forge entries.
    for (size_t at = 0; (at = text.find_first_of("\r\n", at)) != std::string::npos; at += 2)
        text.replace(at, 1, text[at] == '\n' ? "\\n" : "\\r");
    LogState& st = State();
    std::vector<std::function<void(LogLevel, const std::string&)>> observers;
    {
        std::lock_guard lock(st.mutex);
        if (level >= st.stderrLevel) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
        if (st.file && level >= LogLevel::Info) {
            std::fprintf(st.file, "[%s] %s\n", LevelName(level), text.c_str());
            std::fflush(st.file);
        }
        for (auto& [id, fn] : st.observers) observers.push_back(fn);
    }
    for (auto& fn : observers) fn(level, text);
}

void Log::Debug(std::string_view line) { Write(LogLevel::Debug, line); }
void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::OpenFile(const std::string& path) {
    LogState& st = State();
    std::lock_guard lock(st.mutex);
    if (st.file) std::fclose(st.file);
    st.file = nullptr;
    // Owner-only: even redacted, the log tells what the player did.
    int fd = DataFolder::OpenOwnerOnly(path, O_WRONLY | O_APPEND);
    if (fd >= 0) {
        st.file = ::fdopen(fd, "a");
        if (!st.file) ::close(fd);
    }
}

void Log::CloseFile() {
    LogState& st = State();
    std::lock_guard lock(st.mutex);
    if (st.file) std::fclose(st.file);
    st.file = nullptr;
}

void Log::SetStderrLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().stderrLevel = level;
}

int Log::AddObserver(std::function<void(LogLevel, const std::string&)> observer) {
    LogState& st = State();
    std::lock_guard lock(st.mutex);
    int id = st.nextObserver++;
    st.observers.emplace_back(id, std::move(observer));
    return id;
}

void Log::RemoveObserver(int id) {
    LogState& st = State();
    std::lock_guard lock(st.mutex);
    std::erase_if(st.observers, [id](auto& p) { return p.first == id; });
}
