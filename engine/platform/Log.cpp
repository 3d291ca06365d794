#include "engine/platform/Log.h"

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
    static const std::regex keyed(
        R"(((?:token|secret|sign|signature|checksum|password|passwd|apikey|api_key|access_key|auth)[A-Za-z_]*)(\"?\s*[:=]\s*\"?)([^\s\",&}]+))",
        std::regex::icase);
    static const std::regex digest(R"(\b[0-9a-fA-F]{32,}\b)");
    std::string s(line);
    s = std::regex_replace(s, keyed, "$1$2***");
    s = std::regex_replace(s, digest, "***");
    return s;
}

void Log::Write(LogLevel level, std::string_view line) {
    std::string text = Redact(line);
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
    st.file = std::fopen(path.c_str(), "a");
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
