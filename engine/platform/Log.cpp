#include "engine/platform/Log.h"

#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <regex>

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

std::string Log::Redact(std::string_view line) {
    // A sensitive key name, possibly inside a longer one ("facebookToken", "server_secret").
#define MIRELO_SENSITIVE_KEY \
    R"(((?:token|secret|sign|signature|checksum|password|passwd|apikey|api_key|access_key|auth)[A-Za-z_]*))"
    // Quoted values are masked up to their closing quote, so a value with spaces leaks no part.
    static const std::regex quoted(MIRELO_SENSITIVE_KEY R"((\"?\s*[:=]\s*\")(?:[^\"\\]|\\.)*\")",
                                   std::regex::icase);
    // Bare values run to the next separator; an authorisation scheme word is masked with its value.
    static const std::regex bare(
        MIRELO_SENSITIVE_KEY R"((\"?\s*[:=]\s*)(?!\"|\*\*\*)(?:(?:Bearer|Basic|Token)\s+)?[^\s\",&;}]+)",
        std::regex::icase);
#undef MIRELO_SENSITIVE_KEY
    static const std::regex bearer(R"(\b(Bearer|Basic)\s+[A-Za-z0-9._~+/=-]+)", std::regex::icase);
    static const std::regex digest(R"(\b[0-9a-fA-F]{32,}\b)");
    std::string s(line);
    s = std::regex_replace(s, quoted, "$1$2***\"");
    s = std::regex_replace(s, bare, "$1$2***");
    s = std::regex_replace(s, bearer, "$1 ***");
    s = std::regex_replace(s, digest, "***");
    return s;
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
