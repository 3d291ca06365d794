/*
 * Merges two JSON files into one flat map of text values and answers lookups from it, with the
 * process environment taking precedence. Load reads the shipped file and then the user's into the
 * same local map, so later values replace earlier ones, and installs the result under the mutex.
 * Get consults the environment on each call and locks only to read the map.
 */
#include "engine/platform/Settings.h"

#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace {

struct SettingsState {
    std::mutex mutex;
    std::map<std::string, std::string> values;
};
SettingsState& State() {
    static SettingsState s;
    return s;
}

enum class FileResult { Loaded, Missing, Invalid };

FileResult ReadFile(const std::string& path, std::map<std::string, std::string>& into) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileResult::Missing;
    std::stringstream text;
    text << in.rdbuf();
    Json json;
    // The parser's message quotes the text it choked on, which may be a secret: name the file, and
    // the limit when the text is past one.
    if (!ParseJson(text.str(), json, nullptr)) {
        const std::string limit = JsonLimitError(text.str());
        Log::Error("Settings: invalid JSON in " + path + (limit.empty() ? "" : ": " + limit));
        return FileResult::Invalid;
    }
    if (!json.is_object()) {
        Log::Error("Settings: " + path + " must hold one JSON object");
        return FileResult::Invalid;
    }
    // Reached only after the whole file parsed as an object, so a broken file leaves the values
    // gathered before it untouched. Non-string values are kept as JSON text: true becomes "true".
    for (const auto& [key, value] : json.items())
        into[key] = value.is_string() ? value.get<std::string>() : DumpJson(value);
    return FileResult::Loaded;
}

}  // namespace

bool Settings::Load(const std::string& resourceDir, const std::string& dataDir) {
    std::map<std::string, std::string> values;
    const std::string shipped = resourceDir + "/settings.json";
    FileResult result = ReadFile(shipped, values);
    if (result == FileResult::Missing) Log::Error("Settings: missing " + shipped);
    bool ok = result == FileResult::Loaded;
    if (!dataDir.empty()) ReadFile(dataDir + "/settings.json", values);  // optional; errors already logged
    std::lock_guard lock(State().mutex);
    // Installed even when the shipped file failed, so the user's values still work although Load
    // answers false.
    State().values = std::move(values);
    return ok;
}

std::string Settings::EnvironmentName(const std::string& key) {
    std::string name = "MIRELO_";
    for (size_t i = 0; i < key.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        // Only a lower-to-upper step starts a new word: "apiURL" gives MIRELO_API_URL, not
        // MIRELO_API_U_R_L.
        if (std::isupper(c) && i > 0 && std::islower(static_cast<unsigned char>(key[i - 1]))) name += '_';
        name += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    }
    return name;
}

std::string Settings::Get(const std::string& key, const std::string& defaultValue) {
    if (const char* env = std::getenv(EnvironmentName(key).c_str())) return env;
    std::lock_guard lock(State().mutex);
    auto it = State().values.find(key);
    return it == State().values.end() ? defaultValue : it->second;
}
