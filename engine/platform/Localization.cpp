/*
 * Keeps one process-wide text table behind a mutex and replaces it whole when a language is
 * loaded. Load reads and parses the JSON into a local map first and takes the lock only to install
 * the result, so a lookup on another thread sees either the old table or the new one. SetLanguage
 * relies on the folder left by an earlier Load.
 */
#include "engine/platform/Localization.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

namespace {

struct Table {
    std::mutex mutex;
    std::string resourceDir;
    std::string language = "English";
    std::map<std::string, std::string> texts;
    // Keys already logged as missing from the current table; a successful Load empties it, so a
    // new language reports its own gaps.
    std::set<std::string> reportedMissing;
};
Table& State() {
    static Table t;
    return t;
}

bool ReadTable(const std::string& path, std::map<std::string, std::string>& texts) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("Localization: no table " + path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json json;
    std::string error;
    if (!ParseJson(text.str(), json, &error) || !json.is_object()) {
        Log::Error("Localization: invalid table " + path + (error.empty() ? "" : ": " + error));
        return false;
    }
    texts.clear();
    for (const auto& [key, value] : json.items())
        if (value.is_string()) texts[key] = value.get<std::string>();
        else Log::Warning("Localization: " + path + ": \"" + key + "\" is not a string");
    return true;
}

// Language names become file names: allow only plain names like "ChineseSimplified".
bool IsPlainName(const std::string& language) {
    if (language.empty()) return false;
    // The cast matters because isalnum is undefined for negative char values. A name such as
    // "../x" stops at its first dot, and Load goes on to English.
    for (char c : language)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

}  // namespace

bool Localization::Load(const std::string& resourceDir, const std::string& language) {
    std::string wanted = language.empty() ? DeviceInfo::LanguageName() : language;
    std::map<std::string, std::string> texts;
    std::string loaded;
    if (IsPlainName(wanted) && ReadTable(resourceDir + "/Localization/" + wanted + ".json", texts))
        loaded = wanted;
    else if (wanted != "English" && ReadTable(resourceDir + "/Localization/English.json", texts))
        loaded = "English";

    Table& t = State();
    std::lock_guard lock(t.mutex);
    // Stored even when no table was read, so a later SetLanguage can try this folder; the previous
    // language and texts then stay in use.
    t.resourceDir = resourceDir;
    if (loaded.empty()) return false;
    t.language = loaded;
    t.texts = std::move(texts);
    t.reportedMissing.clear();
    return true;
}

bool Localization::SetLanguage(const std::string& language) {
    std::string dir;
    {
        // The lock ends with this block because Load takes the same non-recursive mutex.
        std::lock_guard lock(State().mutex);
        dir = State().resourceDir;
    }
    return Load(dir, language);
}

std::string Localization::GetLanguage() {
    std::lock_guard lock(State().mutex);
    return State().language;
}

std::string Localization::Translate(const std::string& key) {
    Table& t = State();
    std::unique_lock lock(t.mutex);
    if (auto it = t.texts.find(key); it != t.texts.end()) return it->second;
    bool first = t.reportedMissing.insert(key).second;
    std::string language = t.language;
    // Released before logging, because Log runs its observers on this thread and one that called
    // Translate would deadlock.
    lock.unlock();
    if (first) Log::Warning("Localization: no text for \"" + key + "\" in " + language);
    return key;
}
