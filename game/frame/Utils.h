#pragma once
// Small shared services: device facts and the stored device id, text digests, the local clock in
// milliseconds, time and number formatting, sprite lookup, the loading view and resource clean-up.
// Everything is static; the instance (a manager) only holds the loading view and the code alphabet.
//
//   int64_t now = Utils::GetCurrentTime();              // ms since local 1970-01-01 00:00
//   Utils::SetClockForTests([] { return int64_t{86'400'000} * 20000; });
//   Utils::SetSpriteFrame(image, "UI", "btn_green");    // "Mirelo/UI#btn_green"
#include "engine/core/Math.h"
#include "engine/render/Screen.h"
#include "engine/core/SceneSingleton.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Image;
class Node;
class RectTransform;
class SpriteRenderer;
struct Sprite;

// A calendar date and time with no time zone attached (what "local now" reads on the wall clock).
using LocalDateTime = std::chrono::local_time<std::chrono::microseconds>;

class Utils : public SceneSingleton<Utils> {
public:
    Ref<Node> loading;                                     // the loading view shown now, if any
    std::string str = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";   // alphabet of random codes
    static inline std::array<Vec3, 4> WorldCorners{};     // scratch for rectangle bounds
    // The origin of every millisecond time: 1970-01-01 00:00:00 on the wall clock, no time zone.
    static constexpr LocalDateTime startTime{};

    // --- device and identity (through the native bridge)
    static bool IsNotchScreen();
    // On a notched phone, moves a screen's top-left corner group down out of the notch's way.
    static void MoveBelowNotch(Node* topLeft);
    static bool IsPad();
    static std::string GetVersion();
    static void CheckGDPRPrivacy();
    static std::string GetDeviceIdNative();
    // The stored id; fetched from the bridge and stored only the first time.
    static std::string GetDeviceId();
    static int GetPlatform() { return 3; }
    // Never empty: the stored country, else the device's region, else "UNKNOWN".
    static std::string GetCountry();
    static std::string GetCountryFullName();
    // When no country is stored, asks the geolocation service (setting geolocation_url) and stores
    // the country code and name of a "success" answer; then calls `end` (at once when one is stored).
    static void FetchIpAddress(std::function<void()> end);
    // The picture at `url` (PNG, JPEG or GIF) as a sprite: read from its copy in the data folder (named
    // by the URL's MD5) or downloaded, kept there and decoded. Nothing is called back when it cannot be had.
    static void LoadRemoteImage(const std::string& url, std::function<void(std::shared_ptr<Sprite>)> callback);
    static bool IsLowDevice();
    // (720, 720 × screen height / screen width)
    static Vec2 GetScreenSize();

    // --- digests of the UTF-8 text, lower-case hex
    static std::string GetSha1Signature(const std::string& source);
    static std::string MD5Hash(const std::string& input);

    // --- clock: every stored time is milliseconds from 1970-01-01 00:00 on the local wall clock
    static int64_t GetTotalMillionSeconds(LocalDateTime time);
    static int64_t GetCurrentTime();
    static int64_t GetUtcCurrentTime();
    static LocalDateTime LocalNow();
    static LocalDateTime UtcNow();
    // Whole seconds from local 1970-01-01 to `time`.
    static int64_t ConvertDateTimeToLong(LocalDateTime time);
    // Replaces the clock of GetCurrentTime (the same hook as Clock::SetClockForTests); nullptr
    // restores the wall clock.
    static void SetClockForTests(std::function<int64_t()> nowMillis);
    // Day number of a millisecond time, computed in single precision (the float quotient floored):
    // within about a minute of midnight it may already count the next day.
    static int GetDayByTs(int64_t ts);
    // Countdown text: "00:59", "01:01", "01:01:01" (shortF: "01:01"), "2day 03:04:05".
    static std::string GetFormatTime(int64_t timeSec, bool shortF);
    static std::string GetTwoDigit(int64_t n);
    static double GetTwoDecimal(double x);

    // --- numbers: "999,999", "1,234K", "12.5K"; the digit-string form takes numbers of any size
    static std::string GetCommaNum(int64_t num, bool shortStr);
    static std::string GetCommaNumDigits(const std::string& digits, bool shortStr);

    // --- sprites; the atlas is AppConstant::GamePrefix + atlasName unless ignoreProject
    static std::shared_ptr<Sprite> GetSpriteFrame(const std::string& atlasName, const std::string& spriteFrameName,
                                                  bool ignoreProject = false);
    static void SetSpriteFrame(Image* image, const std::string& atlasName, const std::string& imageName,
                               bool ignoreProject = false);
    static void SetSpriteFrame(SpriteRenderer* renderer, const std::string& atlasName, const std::string& imageName,
                               bool ignoreProject = false);
    // The picture of a skin: "toilet_<id>" for ItemType_EGG_SKIN, "skin_<id>" for ItemType_SKIN.
    static void UpdateSkin(Image* image, int skinId, int type);
    // "flag-<country>" from the "CountryFlag" atlas, else "flag-unknown".
    static void SetCountryFlag(Image* image, const std::string& country);

    // --- the one loading view
    static void ShowLoading();
    static void HideLoading();

    // Kills every tween when asked, then drops resources nothing holds any more.
    static void DoGC(bool clearTween);

    // --- random
    static std::string CreateRandomCode();   // 30 symbols of `str`
    // `count` distinct integers of [min, max), or all of them in order when count ≥ max − min.
    static std::vector<int> GetRandomInts(int min, int max, int count);
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (size_t i = 0; i + 1 < list.size(); ++i) std::swap(list[i], list[RandomIndex(i, list.size())]);
    }
    static int CompareRandom(int a, int b);

    // --- nodes
    // Depth-first, the node itself first: the first node with the tag (none for an empty tag).
    static Node* FindChild(Node* node, const std::string& tag);
    // Every tagged node, without searching below a tagged node.
    static std::vector<Node*> FindChilds(Node* node, const std::string& tag);
    // Every descendant in pre-order (not the node itself).
    static void WalkNode(Node* node, const std::function<void(Node*)>& action);
    // Screen rectangle (window pixels) spanned by a UI rectangle's corners: x, y, width, height.
    static ScreenRect GetRectTransformBounds(RectTransform* rect);
    // A node under `parent` with a two-point line 0.1 wide in one colour.
    static Node* DrawLine(Vec3 start, Vec3 end, Color colour, Node* parent);

private:
    static size_t RandomIndex(size_t from, size_t to);
};
