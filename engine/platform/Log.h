#pragma once
// The one logger: plain lines to stderr and to a log file in the data folder.
// Every line passes through redaction, so tokens, secrets and checksums never reach a log.
#include <string>
#include <string_view>
#include <vector>
#include <functional>

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    static void Debug(std::string_view line);
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Opens (appends to) the log file; until then lines go to stderr only.
    static void OpenFile(const std::string& path);
    static void CloseFile();
    // Lines below this level are dropped from stderr (the file keeps Info and above).
    static void SetStderrLevel(LogLevel level);
    // Observers see every redacted line (the replay driver collects them for its dumps).
    static int AddObserver(std::function<void(LogLevel, const std::string&)> observer);
    static void RemoveObserver(int id);

    // Masks the values of sensitive keys ("token", "secret", "sign", "checksum", "password", ...)
    // in "key=value", "key: value" and JSON "key":"value" forms, and long hex digests anywhere.
    static std::string Redact(std::string_view line);
};
