/*
 * Answers the SDK's calls on a computer by matching the method name against a chain of strings.
 * Work that changes something goes through CallStatic, and questions go through the two query
 * methods, which read the state left by earlier calls: the advert on screen, the set of banners,
 * the device id and the remote configuration. The first Update loads that configuration and
 * announces it; later ones return at once. An unknown name is logged and answered with nothing, ""
 * or 0, so a misspelt call shows up only in the log.
 */
#include "game/bridge/DesktopSdk.h"

#include "engine/core/Node.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"
#include "game/bridge/AdvertOverlay.h"
#include "game/bridge/NativeCallBack.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

namespace {

// Wall-clock milliseconds since the Unix epoch, used as the "time" of each analytics line. It
// follows changes to the system clock, so later lines can carry smaller values.
long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Sixteen random bytes come from four draws, each giving its low 32 bits as four bytes. The
// version and variant bits are then forced: a seventh byte of 0xAB becomes 0x4B, and a ninth byte
// of 0xFF becomes 0xBF.
std::string NewUuid() {
    std::random_device rd;
    std::array<unsigned char, 16> b{};
    for (size_t i = 0; i < b.size(); i += 4) {
        unsigned v = rd();
        for (size_t k = 0; k < 4; ++k) b[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);   // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);   // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the closing null make 37.
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

}  // namespace

// ---- calls ------------------------------------------------------------------------------------

void DesktopSdk::CallStatic(const std::string& method, const BridgeArgs& args) {
    if (method == "showInterstitalAd") return ShowAdvert(false);
    if (method == "showRewardVideoAd") return ShowAdvert(true);
    if (method == "showBannerAd") {
        // insert reports whether the id was new, so showing the same banner twice logs once and
        // needs only one removal.
        if (banners_.insert(ArgText(args, 0)).second) Log::Info("DesktopSdk banner shown:" + ArgText(args, 0));
        return;
    }
    if (method == "removeBannerAd") {
        if (banners_.erase(ArgText(args, 0))) Log::Info("DesktopSdk banner removed:" + ArgText(args, 0));
        return;
    }
    if (method == "trackEvent") {
        // The parameters arrive as JSON object text; kept as an object when they read as one.
        Json params;
        // Text that does not parse is stored as a JSON string, so the event is still recorded.
        // {"level":"3"} becomes a nested object, while a bare word such as level3 stays text.
        if (!ParseJson(ArgText(args, 1), params, nullptr)) params = ArgText(args, 1);
        return AppendAnalytics(Json{{"time", NowMs()}, {"event", ArgText(args, 0)}, {"params", std::move(params)}});
    }
    if (method == "setTrackValue")
        return AppendAnalytics(Json{{"time", NowMs()}, {"key", ArgText(args, 0)}, {"value", ArgText(args, 1)}});
    if (method == "trackLogin") return AppendAnalytics(Json{{"time", NowMs()}, {"login", true}});
    if (method == "sendEmail") return SendEmail(args);
    if (method == "openApplicationMarket") return OpenMarket(args);
    if (method == "scheduleNotification") {
        // Arguments by position: 0 is the delay in seconds, 1 the text after the colon, 2 the text
        // before it and 3 the badge number.
        Log::Info("DesktopSdk notification in " + std::to_string(ArgInt(args, 0)) + "s:" + ArgText(args, 2) + ": " +
                  ArgText(args, 1) + " (badge " + std::to_string(ArgInt(args, 3)) + ")");
        return;
    }
    if (method == "unscheduleNotification") return Log::Info("DesktopSdk notifications cancelled");
    if (method == "vibrate") return Log::Debug("DesktopSdk vibrate:" + ArgText(args, 0));
    if (method == "vibrateShort" || method == "vibrateLong") return Log::Debug("DesktopSdk " + method);
    if (method == "checkGDPR") return Log::Info("DesktopSdk checkGDPR: no consent needed on desktop");
    if (method == "systemShare") return Log::Info("DesktopSdk share:" + ArgText(args, 1));
    if (method == "facebookLogin") {
        // No social network here: answer as a failed log-in, in a later frame like the SDK.
        NativeCallBack::Post("onFacebookLoginResponse",
                             Json{{"success", false}, {"errorMsg", "Facebook is not available on desktop"}, {"id", ""},
                                  {"token", ""}, {"email", ""}, {"name", ""}}
                                 .dump());
        // The answer carries every field, with empty strings for the unknown ones, and success is
        // false.
        return;
    }
    if (method == "facebookShare") {
        NativeCallBack::Post("onFacebookShareResponse",
                             Json{{"success", false}, {"message", "Facebook is not available on desktop"}}.dump());
        return;
    }
    Log::Warning("DesktopSdk unknown call:" + method);
}

std::string DesktopSdk::CallStaticReturnStr(const std::string& method, const BridgeArgs& args) {
    if (method == "getDeviceId") return DeviceId();
    if (method == "getVersion") return kVersion;
    if (method == "getRemoteConfig") {
        auto it = remoteConfig_.find(ArgText(args, 0));
        // A missing key and an explicit null both answer "", so the caller cannot tell them apart.
        if (it == remoteConfig_.end() || it->is_null()) return "";
        // A string is returned without its quotes and other values as JSON text: "abc" gives abc,
        // 5 gives 5 and true gives true.
        return it->is_string() ? it->get<std::string>() : it->dump();
    }
    Log::Warning("DesktopSdk unknown query:" + method);
    return "";
}

int DesktopSdk::CallStaticReturnInt(const std::string& method, const BridgeArgs& args) {
    // A desktop build has no advert network: interstitials, which the player never asked for, come
    // only when a setting turns them on. Rewarded videos are the player's own choice and stay.
    if (method == "isInterstitialAdReady") return !advert_ && InterstitialsOn() ? 1 : 0;
    // One advert at a time: while an overlay is up, neither kind reports ready, which matches
    // ShowAdvert refusing a second one.
    if (method == "isRewardVideoReady") return advert_ ? 0 : 1;
    if (method == "isShowBannerAd") return banners_.count(ArgText(args, 0)) ? 1 : 0;
    if (method == "isShowNativeAd") return 0;
    if (method == "isRemoteConfigReady") return remoteConfigReady_ ? 1 : 0;
    if (method == "isNotchScreen" || method == "isPad") return 0;
    Log::Warning("DesktopSdk unknown query:" + method);
    return 0;
}

// Runs its work once. The flag is raised after loading but before the answer is delivered, so a
// listener that asks isRemoteConfigReady gets 1 and can read the values. It is raised even when no
// file was found; each key then answers "".
void DesktopSdk::Update() {
    if (remoteConfigReady_) return;
    LoadRemoteConfig();
    remoteConfigReady_ = true;
    NativeCallBack::Deliver("onRemoteConfigReceived", "");
}

// ---- adverts ----------------------------------------------------------------------------------

bool DesktopSdk::InterstitialsOn() {
    const std::string value = Settings::Get(kInterstitialsSetting);
    // The comparison is exact and case-sensitive: "ON" or "True" leaves interstitials off.
    return value == "1" || value == "true" || value == "on" || value == "yes";
}

// Puts up an overlay of the asked kind and remembers it in advert_, which the ready queries and
// the check below depend on. The interstitial setting is not consulted here, only in
// isInterstitialAdReady, so a direct showInterstitalAd call shows an advert regardless.
void DesktopSdk::ShowAdvert(bool rewardVideo) {
    if (advert_) {
        Log::Warning("DesktopSdk an advert is already on screen");
        return;
    }
    // When the view is switched off or cannot be made, a bare node takes its place, so the
    // overlay's logic still runs and answers the game.
    Node* root = options_.advertView ? Resources::Instantiate(kAdvertView) : nullptr;
    if (!root) root = Node::Create("AdvertOverlay");
    // Keeps the advert alive across a scene change; otherwise it could vanish before reporting its
    // end.
    Node::DontDestroyOnLoad(root);
    AdvertOverlay* overlay = root->GetComponent<AdvertOverlay>();
    // The view may already carry the component; adding a second one would give two overlays on one
    // node.
    if (!overlay) overlay = root->AddComponent<AdvertOverlay>();
    overlay->Open(rewardVideo ? AdvertOverlay::Kind::RewardVideo : AdvertOverlay::Kind::Interstitial, kChannelName);
    advert_ = overlay;
}

// ---- mail and store ---------------------------------------------------------------------------

std::string DesktopSdk::PercentEncode(const std::string& text, const std::string& keep) {
    // Works byte by byte, so a UTF-8 character becomes one escape per byte: é, stored as C3 A9,
    // turns into %C3%A9. A space becomes %20, not a plus sign.
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Bytes must be unsigned here: a negative char would make c >> 4 a negative index into the hex
    // digits.
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || (c && keep.find(static_cast<char>(c)) != std::string::npos);
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string DesktopSdk::MailtoAddress(const std::string& address, const std::string& subject, const std::string& body) {
    // The address is encoded too, so it can add no header of its own ("?cc=...").
    return "mailto:" + PercentEncode(address, "@") + "?subject=" + PercentEncode(subject) +
           "&body=" + PercentEncode(body);
}

bool DesktopSdk::IsPackageId(const std::string& id) {
    // Dot-separated parts, each a letter followed by letters, digits or underscores; at least two.
    int parts = 0;
    // True while the next character has to begin a part. "com.example.game" counts three parts and
    // passes; "com..game" fails at the second dot, since no letter came between.
    bool atStart = true;
    for (char c : id) {
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (atStart) return false;
            atStart = true;
        } else if (atStart) {
            if (!letter) return false;
            atStart = false;
            ++parts;
        } else if (!letter && !digit && c != '_') {
            return false;
        }
    }
    // Refuses an empty id and one ending in a dot, both of which leave atStart set, and a single
    // part such as "game".
    return !atStart && parts >= 2;
}

void DesktopSdk::SendEmail(const BridgeArgs& args) {
    const std::string address = ArgText(args, 0);
    // Only the presence of an @ is checked, which also catches an empty address; the rest is left
    // to the mail handler.
    if (address.find('@') == std::string::npos) {
        Log::Warning("DesktopSdk sendEmail: no support address set");
        return;
    }
    if (!OpenUrl(MailtoAddress(address, ArgText(args, 1), ArgText(args, 2))))
        Log::Warning("DesktopSdk sendEmail: no mail handler could be started");
}

void DesktopSdk::OpenMarket(const BridgeArgs& args) {
    const std::string id = ArgText(args, 0);
    // An accepted id holds only ASCII letters, digits, underscores and dots, so it can be joined
    // to the store address below without encoding.
    if (!IsPackageId(id)) {
        Log::Warning("DesktopSdk openApplicationMarket: not a package id:" + id);
        return;
    }
    if (!OpenUrl(kStorePage + id)) Log::Warning("DesktopSdk openApplicationMarket: no browser could be started");
}

// ---- analytics, device id, remote configuration -----------------------------------------------

void DesktopSdk::AppendAnalytics(Json line) {
    const std::string path = DataFolder::Path(kAnalyticsFile);
    if (path.empty()) return;   // no data folder: already logged by DataFolder
    // One write per line, so a crash leaves whole lines behind.
    const std::string text = DumpJson(line) + "\n";
    // O_APPEND places each write at the file's current end, so new lines follow the existing ones.
    const int fd = DataFolder::OpenOwnerOnly(path, O_WRONLY | O_APPEND);
    // A short write counts as a failure as well. It is logged and not retried, and the game goes
    // on.
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) ::close(fd);
    if (!written) Log::Warning("DesktopSdk cannot write " + path);
}

std::string DesktopSdk::DeviceId() {
    // Three steps, cheapest first: the copy in memory, the preference store, then a new UUID. A
    // new id is stored at once so that the next run finds the same one.
    if (!deviceId_.empty()) return deviceId_;
    deviceId_ = Prefs::GetString(kDeviceIdKey);
    if (deviceId_.empty()) {
        deviceId_ = NewUuid();
        // If storing fails, the id stays in deviceId_, so queries in this run still agree with
        // each other.
        if (!Prefs::SetString(kDeviceIdKey, deviceId_))
            Log::Warning("DesktopSdk device id not stored; it lasts for this run only");
    }
    return deviceId_;
}

void DesktopSdk::LoadRemoteConfig() {
    // Starts from an empty object, so each early return below leaves a state that getRemoteConfig
    // can search.
    remoteConfig_ = Json::object();
    const std::string path = DataFolder::Path(kRemoteConfigFile);
    if (path.empty()) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;   // no file: every key answers ""
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json parsed;
    std::string error;
    // The top level must be an object because lookups go by key; an array such as [1, 2] is valid
    // JSON but is ignored.
    if (!ParseJson(text, parsed, &error) || !parsed.is_object()) {
        Log::Warning("DesktopSdk " + path + " is not a JSON object, ignored: " + error);
        return;
    }
    remoteConfig_ = std::move(parsed);
}
