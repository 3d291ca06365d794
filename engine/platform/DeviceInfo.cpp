/*
 * Answers questions about the machine from sysconf, system files, the environment and the network
 * interface list. Each query first looks for an override in a shared, mutex-guarded state and only
 * then asks the system, with a fallback value when that fails. Language, region and language name
 * all derive from one locale string, which is cut apart by functions that need no state and can be
 * called on their own.
 */
#include "engine/platform/DeviceInfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string_view>

namespace {

struct Overrides {
    std::mutex mutex;
    std::optional<int> memoryMB, reachability;
    std::optional<std::string> model, locale, osVersion;
};
Overrides& State() {
    static Overrides s;
    return s;
}

// Returns a copy taken under the lock, so callers can go on using the value while another thread
// changes the override. An empty optional means that no override is set.
template <class T>
std::optional<T> Read(const std::optional<T>& field) {
    std::lock_guard lock(State().mutex);
    return field;
}

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t start = 0;
    while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    return s.substr(start);
}

// The locale that names the user's language, by POSIX precedence.
std::string CurrentLocale() {
    if (auto locale = Read(State().locale)) return *locale;
    // A variable that is set but empty is passed over, so LC_ALL="" still lets LANG decide.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "C";
}

// Tells by name prefix alone: "wwan0" counts as a carrier, "wlan0" does not.
bool IsCarrierInterface(std::string_view name) {
    for (std::string_view prefix : {"wwan", "ppp", "rmnet", "ccmni"})
        if (name.starts_with(prefix)) return true;
    return false;
}

}  // namespace

int DeviceInfo::MemoryMB() {
    if (auto mb = Read(State().memoryMB)) return *mb;
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf reports failure as -1, and 0 then stands for an unknown size.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Multiplied as long long so that the byte count fits: 4194304 pages of 4096 bytes make 16384
    // MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::string DeviceInfo::Model() {
    if (auto model = Read(State().model)) return *model;
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    if (in) std::getline(in, name);
    // Trimmed before the test, so a name made only of blanks also becomes "Desktop".
    name = Trim(name);
    return name.empty() ? "Desktop" : name;
}

std::string DeviceInfo::LanguageOfLocale(const std::string& locale) {
    // With no separator, end is npos and substr takes the whole string. "pt_BR.UTF-8" gives "pt",
    // and "C.UTF-8" gives "c", which becomes "en" below.
    size_t end = locale.find_first_of("_.@");
    std::string language = locale.substr(0, end);
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (language.empty() || language == "c" || language == "posix") return "en";
    return language;
}

std::string DeviceInfo::RegionOfLocale(const std::string& locale) {
    size_t underscore = locale.find('_');
    if (underscore == std::string::npos) return "";
    size_t end = locale.find_first_of(".@", underscore);
    // In "sr_RS@latin" the underscore is at 2 and the @ at 5, so 5 - 2 - 1 = 2 characters are
    // taken: "RS". Without a suffix the rest of the string is the region.
    std::string region = locale.substr(underscore + 1, end == std::string::npos ? end : end - underscore - 1);
    for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return region;
}

// Expects a lower-case language and an upper-case region, as the two functions above return them.
// For Chinese the region picks the script; an empty or unlisted one means simplified.
std::string DeviceInfo::LanguageNameOf(const std::string& language, const std::string& region) {
    if (language == "zh")
        return region == "TW" || region == "HK" || region == "MO" ? "ChineseTraditional" : "ChineseSimplified";
    static const std::pair<const char*, const char*> kNames[] = {
        {"en", "English"},    {"fr", "French"},     {"de", "German"},  {"es", "Spanish"},   {"it", "Italian"},
        {"pt", "Portuguese"}, {"ru", "Russian"},    {"ja", "Japanese"}, {"ko", "Korean"},   {"ar", "Arabic"},
        {"nl", "Dutch"},      {"pl", "Polish"},     {"tr", "Turkish"}, {"sv", "Swedish"},   {"da", "Danish"},
        {"fi", "Finnish"},    {"nb", "Norwegian"},  {"no", "Norwegian"}, {"cs", "Czech"},   {"el", "Greek"},
        {"he", "Hebrew"},     {"hu", "Hungarian"},  {"id", "Indonesian"}, {"th", "Thai"},   {"uk", "Ukrainian"},
        {"vi", "Vietnamese"}, {"ro", "Romanian"},   {"bg", "Bulgarian"}, {"ca", "Catalan"}, {"is", "Icelandic"},
    };
    for (const auto& [code, name] : kNames)
        if (language == code) return name;
    return "Unknown";
}

std::string DeviceInfo::Region() { return RegionOfLocale(CurrentLocale()); }

std::string DeviceInfo::Language() { return LanguageOfLocale(CurrentLocale()); }

std::string DeviceInfo::LanguageName() {
    // Fetched once, so language and region come from the same locale even if the override changes
    // meanwhile.
    std::string locale = CurrentLocale();
    return LanguageNameOf(LanguageOfLocale(locale), RegionOfLocale(locale));
}

int DeviceInfo::NetworkReachability() {
    if (auto r = Read(State().reachability)) return *r;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return 0;
    int best = 0;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // getifaddrs may list an interface without an address, so the null test must come before
        // the family is read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) ||
            !(a->ifa_flags & IFF_RUNNING))
            continue;
        int family = a->ifa_addr->sa_family;
        // Only an IP address counts; an interface that is up but has none leaves the result at 0.
        if (family != AF_INET && family != AF_INET6) continue;
        // The highest value wins, whatever the list order: a carrier and a local network together
        // give 2.
        best = std::max(best, IsCarrierInterface(a->ifa_name) ? 1 : 2);
    }
    freeifaddrs(list);
    return best;
}

std::string DeviceInfo::OsVersion() {
    if (auto v = Read(State().osVersion)) return *v;
    std::string pretty;
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("PRETTY_NAME=")) continue;
        // 12 is the length of "PRETTY_NAME=". Surrounding double quotes are then removed, but only
        // as a pair.
        pretty = line.substr(12);
        if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"') pretty = pretty.substr(1, pretty.size() - 2);
    }
    utsname u {};
    std::string kernel = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "Linux";
    return pretty.empty() ? kernel : pretty + " (" + kernel + ")";
}

// Passing an empty optional removes the override, so the next query asks the system again; the
// other setters work likewise.
void DeviceInfo::OverrideMemoryMB(std::optional<int> mb) {
    std::lock_guard lock(State().mutex);
    State().memoryMB = mb;
}
void DeviceInfo::OverrideModel(std::optional<std::string> model) {
    std::lock_guard lock(State().mutex);
    State().model = std::move(model);
}
void DeviceInfo::OverrideLocale(std::optional<std::string> locale) {
    std::lock_guard lock(State().mutex);
    State().locale = std::move(locale);
}
void DeviceInfo::OverrideNetworkReachability(std::optional<int> reachability) {
    std::lock_guard lock(State().mutex);
    State().reachability = reachability;
}
void DeviceInfo::OverrideOsVersion(std::optional<std::string> version) {
    std::lock_guard lock(State().mutex);
    State().osVersion = std::move(version);
}
// Resets every field under a single lock; a field added to Overrides must be reset here too.
void DeviceInfo::ClearOverrides() {
    std::lock_guard lock(State().mutex);
    State().memoryMB.reset();
    State().reachability.reset();
    State().model.reset();
    State().locale.reset();
    State().osVersion.reset();
}
