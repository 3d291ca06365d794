#pragma once
// The localisation table: key → text for the current language, from
// <resourceDir>/Localization/<Language>.json (a flat JSON object of strings).
// A missing key translates to the key itself and is logged once.
// A language without a (valid) table falls back to English.
#include <string>

class Localization {
public:
    // An empty language means the system's (DeviceInfo::LanguageName()). False when neither the
    // language's table nor the English one could be read.
    static bool Load(const std::string& resourceDir, const std::string& language = "");
    // Switches language with the folder of the last Load.
    static bool SetLanguage(const std::string& language);
    static std::string GetLanguage();
    static std::string Translate(const std::string& key);
};
