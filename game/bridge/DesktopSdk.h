#pragma once
// The desktop stand-in for the phone's SDK, so the game is fully playable on a computer:
// - adverts are an in-window overlay (AdvertOverlay) that answers through "NativeCallBack"
//   exactly as the SDK does; rewarded videos are always ready when none is up, interstitials only
//   when the setting "desktop_interstitials" is on (a desktop player has no advert network);
// - banners are remembered and logged; native adverts are never shown;
// - analytics ("trackEvent", "setTrackValue", "trackLogin") become lines of analytics.jsonl in the
//   data folder;
// - "sendEmail" and "openApplicationMarket" open a mailto: or store address with the desktop's handler;
// - notifications, vibration, sharing and the privacy check are logged;
// - the device id is a random UUID kept in the preference store;
// - remote configuration comes from remote_config.json in the data folder (an object of
//   key: value), ready after the first frame.
#include "engine/core/Object.h"
#include "game/bridge/AdvertOverlay.h"
#include "engine/platform/Json.h"
#include "game/bridge/NativeBridge.h"

#include <optional>
#include <set>
#include <string>

class DesktopSdk : public NativeBridge {
public:
    struct Options {
        bool advertView = true;   // build the overlay's view from its view file (off: logic only)
    };
    static constexpr const char* kAdvertView = "Mirelo/Prefabs/Dev/AdvertOverlay";
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr const char* kRemoteConfigFile = "remote_config.json";
    static constexpr const char* kDeviceIdKey = "desktop_sdk_device_id";
    static constexpr const char* kChannelName = "desktop";
    static constexpr const char* kInterstitialsSetting = "desktop_interstitials";
    static constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";
    // The game's version name.
    static constexpr const char* kVersion = "1.0.0";

    DesktopSdk() = default;
    explicit DesktopSdk(Options options) : options_(options) {}

    void CallStatic(const std::string& method, const BridgeArgs& args) override;
    std::string CallStaticReturnStr(const std::string& method, const BridgeArgs& args) override;
    int CallStaticReturnInt(const std::string& method, const BridgeArgs& args) override;
    void Update() override;
    // Only the first frame has work: the remote configuration's answer.
    double SecondsUntilDue() const override { return remoteConfigReady_ ? std::numeric_limits<double>::infinity() : 0; }
    std::string Name() const override { return "desktop"; }

    // Whether the setting lets interstitials show ("1", "true", "on" or "yes"; off by default).
    static bool InterstitialsOn();
    // The advert on screen, or nullptr.
    AdvertOverlay* CurrentAdvert() const { return advert_.Get(); }
    bool AdvertOnScreen() const override { return CurrentAdvert() != nullptr; }

    // RFC 3986 percent-encoding: everything but letters, digits and -._~ (and `keep`) as %XX.
    static std::string PercentEncode(const std::string& text, const std::string& keep = "");
    static std::string MailtoAddress(const std::string& address, const std::string& subject, const std::string& body);
    // A package id such as "com.example.game"; anything else is refused.
    static bool IsPackageId(const std::string& id);

private:
    void ShowAdvert(bool rewardVideo);
    void SendEmail(const BridgeArgs& args);
    void OpenMarket(const BridgeArgs& args);
    void AppendAnalytics(Json line);
    std::string DeviceId();
    void LoadRemoteConfig();

    Options options_;
    Ref<AdvertOverlay> advert_;
    std::set<std::string> banners_;
    std::string deviceId_;
    bool remoteConfigReady_ = false;
    Json remoteConfig_ = Json::object();
};
