#pragma once
// Facts about the machine the game runs on, as the game's analytics and feedback mail report them.
// Each can be overridden so tests see a fixed device.
#include <optional>
#include <string>

class DeviceInfo {
public:
    static int MemoryMB();
    static std::string Model();         // DMI product name, else "Desktop"
    static std::string Region();        // from the locale: "US"; "" when the locale names none
    static std::string Language();      // from the locale: "en"; "en" for the C/POSIX locale
    static std::string LanguageName();  // "English", "ChineseSimplified", ...; "Unknown" when not listed
    // 0 no network, 1 through a mobile carrier, 2 through a local network (a non-loopback interface up).
    static int NetworkReachability();
    static std::string OsVersion();

    static void OverrideMemoryMB(std::optional<int> mb);
    static void OverrideModel(std::optional<std::string> model);
    static void OverrideLocale(std::optional<std::string> locale);  // as in LANG, "zh_CN.UTF-8"
    static void OverrideNetworkReachability(std::optional<int> reachability);
    static void OverrideOsVersion(std::optional<std::string> version);
    static void ClearOverrides();

    // "zh_TW.UTF-8" → language "zh", region "TW" (exposed for the locale table's tests).
    static std::string LanguageOfLocale(const std::string& locale);
    static std::string RegionOfLocale(const std::string& locale);
    static std::string LanguageNameOf(const std::string& language, const std::string& region);
};
