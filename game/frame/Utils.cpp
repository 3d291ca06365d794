/*
 * Static helpers, mostly thin layers over the platform, resource and HTTP services, with their own
 * rules for rounding, fallbacks and caching. Prefs is the shared memory of the identity functions:
 * FetchIpAddress writes the country that GetCountry and GetCountryFullName read, and GetDeviceId
 * keeps what the native bridge answered. Large-number text is trimmed here and then handed to
 * UnitHelper. ShowLoading and HideLoading work on one view reference held by the instance, so one
 * view at most is tracked at a time. Remote pictures pass through the same decoder whether they
 * come from the data folder or the network.
 */
#include "game/frame/Utils.h"

#include "engine/core/TweenManager.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Digest.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "game/config/AppConstant.h"
#include "game/frame/Clock.h"
#include "game/frame/GeoData.h"
#include "game/frame/HttpManager.h"
#include "game/frame/LoadingComponent.h"
#include "game/frame/UnitHelper.h"
#include "game/bridge/AndroidUtils.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <random>

namespace {

// The two item types UpdateSkin has a picture for; with another value it leaves the image as it
// was.
constexpr int kItemTypeSkin = 2;      // ItemType_SKIN
constexpr int kItemTypeEggSkin = 3;   // ItemType_EGG_SKIN

// Seeded once, on first use, and then shared by RandomIndex and CompareRandom; CreateRandomCode
// makes its own generator instead.
std::mt19937& Random() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

// The wall-clock reading of `now` as local (or UTC) calendar time, to the microsecond.
LocalDateTime CalendarOf(std::chrono::system_clock::time_point now, bool utc) {
    using namespace std::chrono;
    // Floored rather than truncated, so the microseconds added back at the end are never negative,
    // even for a time before 1970.
    auto seconds = floor<std::chrono::seconds>(now);
    std::time_t t = system_clock::to_time_t(seconds);
    std::tm tm{};
    if (utc) gmtime_r(&t, &tm);
    else localtime_r(&t, &tm);
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets. The result has the
    // zone-less local type even when it holds a UTC reading.
    auto day = local_days{year{tm.tm_year + 1900} / month{static_cast<unsigned>(tm.tm_mon + 1)} /
                          std::chrono::day{static_cast<unsigned>(tm.tm_mday)}};
    return day + hours{tm.tm_hour} + minutes{tm.tm_min} + std::chrono::seconds{tm.tm_sec} +
           duration_cast<microseconds>(now - seconds);
}

}  // namespace

// ---- device and identity

bool Utils::IsNotchScreen() { return AndroidUtils::Instance()->CallStaticReturnInt("isNotchScreen") > 0; }
// The shift is relative to the current position, so each call on a notched screen moves the group
// another 40 units; call it once per layout. A null node or one without a RectTransform is
// ignored.
void Utils::MoveBelowNotch(Node* topLeft) {
    if (!IsNotchScreen()) return;
    if (RectTransform* rect = topLeft ? topLeft->GetComponent<RectTransform>() : nullptr)
        rect->SetAnchoredPosition(rect->anchoredPosition - Vec2{0, 40});
}
bool Utils::IsPad() { return AndroidUtils::Instance()->CallStaticReturnInt("isPad") > 0; }
std::string Utils::GetVersion() { return AndroidUtils::Instance()->CallStaticReturnStr("getVersion"); }
void Utils::CheckGDPRPrivacy() { AndroidUtils::Instance()->CallStatic("checkGDPR"); }
std::string Utils::GetDeviceIdNative() { return AndroidUtils::Instance()->CallStaticReturnStr("getDeviceId"); }

std::string Utils::GetDeviceId() {
    std::string id = Prefs::GetString("deviceId");
    if (!id.empty()) return id;
    id = GetDeviceIdNative();
    Log::Info("device id:" + id);
    // An empty answer (no SDK) is not stored, so a later call asks again.
    if (!id.empty()) Prefs::SetString("deviceId", id);
    return id;
}

// The region fallback is not stored, so FetchIpAddress still finds no country and can ask the
// service later.
std::string Utils::GetCountry() {
    std::string country = Prefs::GetString("country");
    if (!country.empty()) return country;
    country = DeviceInfo::Region();
    return country.empty() ? "UNKNOWN" : country;
}

std::string Utils::GetCountryFullName() {
    std::string full = Prefs::GetString("countryFull");
    return full.empty() ? GetCountry() : full;
}

// A failed, unparsable or code-less answer stores nothing, and `end` still runs, so a caller can
// wait on it without knowing the outcome. An empty service URL counts as nothing to ask.
void Utils::FetchIpAddress(std::function<void()> end) {
    const std::string url = Settings::Get("geolocation_url");
    if (!Prefs::GetString("country").empty() || url.empty()) {
        if (end) end();
        return;
    }
    HttpManager::Instance()->DoGet(url, [end = std::move(end)](bool success, const std::string& text) {
        Log::Info("get ip result:" + text);
        GeoData geo;
        if (success && GeoData::Parse(text, geo) && geo.IsSuccess() && !geo.CountryCode.empty()) {
            Prefs::SetString("country", geo.CountryCode);
            Prefs::SetString("countryFull", geo.Country);
        }
        if (end) end();
    });
}

namespace {

// Decodes a picture into a sprite that owns its pixels, or logs the reason and returns null. The
// sprite's name is the same URL hash that names the stored copy.
std::shared_ptr<Sprite> SpriteOfPicture(const std::string& url, std::span<const uint8_t> bytes) {
    DecodedImage image;
    std::string error;
    if (!ImageDecoder::Decode(bytes, image, &error)) {
        Log::Warning("remote image " + url + ": " + error);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = Utils::MD5Hash(url);
    sprite->atlas = "remote";
    sprite->pixelWidth = image.width;
    sprite->pixelHeight = image.height;
    sprite->pixels = std::make_shared<const std::vector<uint8_t>>(std::move(image.rgba));
    return sprite;
}

}  // namespace

// With a readable stored copy the callback runs before this function returns; otherwise it runs
// from the download's handler, so callers must cope with both orders.
void Utils::LoadRemoteImage(const std::string& url, std::function<void(std::shared_ptr<Sprite>)> callback) {
    const std::string path = DataFolder::Path(MD5Hash(url));
    if (std::vector<uint8_t> bytes; DataFolder::ReadWhole(path, bytes)) {
        if (auto sprite = SpriteOfPicture(url, bytes)) {
            if (callback) callback(std::move(sprite));
            return;
        }
        std::error_code ignored;
        std::filesystem::remove(path, ignored);   // a broken copy is fetched again
    }
    // The handler captures its own copies of the strings and the callback, because the caller's
    // references may be gone when the answer arrives.
    HttpManager::Instance()->DoGetBytes(url, [url, path, callback](bool success, const std::vector<uint8_t>& data) {
        if (!success) {
            Log::Info("remote image not fetched:" + url);
            return;
        }
        std::shared_ptr<Sprite> sprite = SpriteOfPicture(url, data);
        if (!sprite) return;   // only pictures are kept
        // Written only after decoding succeeded, so an error page delivered as a successful
        // download does not end up in the data folder.
        DataFolder::WriteWhole(path, data);   // kept when it can be; shown either way
        if (callback) callback(std::move(sprite));
    });
}

bool Utils::IsLowDevice() { return DeviceInfo::MemoryMB() < 4000; }

Vec2 Utils::GetScreenSize() {
    // At least 1, so a screen with no width yet does not cause a division by zero. A 1080 × 1920
    // screen gives (720, 1280).
    int w = std::max(1, Screen::width());
    return {720.f, 720.f * static_cast<float>(Screen::height()) / static_cast<float>(w)};
}

// ---- digests

std::string Utils::GetSha1Signature(const std::string& source) { return Digest::Sha1Hex(source); }
std::string Utils::MD5Hash(const std::string& input) { return Digest::Md5Hex(input); }

// ---- clock

int64_t Utils::GetTotalMillionSeconds(LocalDateTime time) {
    int64_t us = (time - startTime).count();
    // Nearest millisecond, halves to even.
    int64_t ms = us / 1000, rem = us % 1000;
    // Division truncates toward zero, so a negative time is moved to the millisecond below,
    // leaving a remainder of 0 to 999. For example −1500 µs becomes −2 ms with 500 µs left over.
    if (rem < 0) rem += 1000, ms -= 1;
    // A tie goes to the even neighbour: 2500 µs gives 2 ms, while 3500 µs gives 4 ms.
    if (rem > 500 || (rem == 500 && ms % 2 != 0)) ++ms;
    return ms;
}

LocalDateTime Utils::LocalNow() { return CalendarOf(std::chrono::system_clock::now(), false); }
LocalDateTime Utils::UtcNow() { return CalendarOf(std::chrono::system_clock::now(), true); }

// The game's one clock (Clock.h), so one test hook serves every caller.
int64_t Utils::GetCurrentTime() { return Clock::GetCurrentTime(); }
int64_t Utils::GetUtcCurrentTime() { return Clock::GetUtcCurrentTime(); }

int64_t Utils::ConvertDateTimeToLong(LocalDateTime time) {
    // Floors toward the past, so half a second before the origin is −1, not 0.
    return std::chrono::floor<std::chrono::seconds>(time - startTime).count();
}

void Utils::SetClockForTests(std::function<int64_t()> nowMillis) { Clock::SetClockForTests(std::move(nowMillis)); }

int Utils::GetDayByTs(int64_t ts) {
    float days = static_cast<float>(ts) / 8.64e7f;
    // The floor keeps days before the origin distinct: one millisecond before it is day −1, where
    // a plain cast would give 0.
    return static_cast<int>(std::floor(days));
}

// Pads just 0 to 9, so 7 becomes "07" while 123 and −5 are written as they are.
std::string Utils::GetTwoDigit(int64_t n) { return (n >= 0 && n <= 9 ? "0" : "") + std::to_string(n); }

double Utils::GetTwoDecimal(double x) {
    // std::nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(x * 100.0) / 100.0;
}

// Negative times count as 0. For example 183845 s is 2 days and 11045 s, which splits into 3 h, 4
// min and 5 s: "2day 03:04:05". shortF matters only between one hour and one day; elsewhere the
// seconds stay.
std::string Utils::GetFormatTime(int64_t timeSec, bool shortF) {
    int64_t t = std::max<int64_t>(timeSec, 0);
    int64_t days = t / 86400, r = t % 86400;
    int64_t hours = r / 3600, minutes = (r % 3600) / 60, seconds = r % 60;
    // Whole days always show, also when the hours are 0 (a day and five minutes is not "05:00").
    if (days > 0) return std::to_string(days) + "day " + GetTwoDigit(hours) + ":" + GetTwoDigit(minutes) + ":" + GetTwoDigit(seconds);
    if (hours > 0) {
        if (shortF) return GetTwoDigit(hours) + ":" + GetTwoDigit(minutes);
        return GetTwoDigit(hours) + ":" + GetTwoDigit(minutes) + ":" + GetTwoDigit(seconds);
    }
    if (minutes > 0) return GetTwoDigit(minutes) + ":" + GetTwoDigit(seconds);
    return "00:" + GetTwoDigit(seconds);
}

// ---- numbers

std::string Utils::GetCommaNum(int64_t num, bool shortStr) {
    if (num < 0) {
        // The digits of the magnitude (INT64_MIN has no positive twin, so go through the text).
        return "-" + GetCommaNumDigits(std::to_string(num).substr(1), shortStr);
    }
    return GetCommaNumDigits(std::to_string(num), shortStr);
}

std::string Utils::GetCommaNumDigits(const std::string& digits, bool shortStr) {
    std::string s = digits;
    // Leading zeros go first because the digit count chooses the format below. An all-zero string
    // keeps its last zero, since the search then finds nothing and the minimum stops one digit
    // short of the end.
    s.erase(0, std::min(s.find_first_not_of('0'), s.empty() ? 0 : s.size() - 1));
    if (s.empty()) s = "0";
    // Below 10 000 (short) or 1 000 000: plain digits with separators.
    size_t plainDigits = shortStr ? 4 : 6;
    if (s.size() <= plainDigits) return UnitHelper::InsertThousandsSeparators(s);
    // "12345" in short form becomes "12.34K", as the exact half rounds to the even digit;
    // "1234567" in long form becomes "1,234K".
    return UnitHelper::GetExponentialNumDigits(s, shortStr);
}

// ---- sprites

std::shared_ptr<Sprite> Utils::GetSpriteFrame(const std::string& atlasName, const std::string& spriteFrameName,
                                              bool ignoreProject) {
    auto atlas = Resources::LoadAtlas(ignoreProject ? atlasName : AppConstant::GamePrefix + atlasName);
    return atlas ? atlas->GetSprite(spriteFrameName) : nullptr;
}

void Utils::SetSpriteFrame(Image* image, const std::string& atlasName, const std::string& imageName, bool ignoreProject) {
    // The lookup result is assigned even when it is null, so a missing atlas clears the picture
    // instead of keeping the old one.
    if (image) image->sprite = GetSpriteFrame(atlasName, imageName, ignoreProject);
}

void Utils::SetSpriteFrame(SpriteRenderer* renderer, const std::string& atlasName, const std::string& imageName,
                           bool ignoreProject) {
    if (renderer) renderer->sprite = GetSpriteFrame(atlasName, imageName, ignoreProject);
}

void Utils::UpdateSkin(Image* image, int skinId, int type) {
    if (type == kItemTypeEggSkin) SetSpriteFrame(image, "SkinsUI", "toilet_" + std::to_string(skinId));
    else if (type == kItemTypeSkin) SetSpriteFrame(image, "SkinsUI", "skin_" + std::to_string(skinId));
}

void Utils::SetCountryFlag(Image* image, const std::string& country) {
    if (!image) return;
    std::string lower = country;
    // Flag names are matched in lower case, so "US" looks for "flag-us". The unsigned char
    // parameter matters because std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto flag = GetSpriteFrame("CountryFlag", "flag-" + lower, true);
    image->sprite = flag ? flag : GetSpriteFrame("CountryFlag", "flag-unknown", true);
}

// ---- loading view

void Utils::ShowLoading() {
    Utils* self = Instance();
    // Repeated calls do not stack views, and they are not counted: a single HideLoading ends them
    // all. When no view could be created the reference stays empty, so the next call tries again.
    if (self->loading) return;
    if (auto* view = Mirelo::LoadingComponent::CreateAndPop()) self->loading = view->node();
}

void Utils::HideLoading() {
    Utils* self = Instance();
    Node* view = self->loading.Get();
    // The reference is cleared before closing, so a ShowLoading that runs while the old view
    // closes is not refused on its account.
    self->loading.Reset();
    if (!view) return;
    if (auto* component = view->GetComponent<Mirelo::LoadingComponent>()) component->Close();
}

void Utils::DoGC(bool clearTween) {
    // Tweens go before the unload, so that anything held by them alone can already count as
    // unused.
    if (clearTween) TweenManager::KillAll();
    Resources::UnloadUnusedAssets();
}

// ---- random

size_t Utils::RandomIndex(size_t from, size_t to) {
    // The range is [from, to), while the distribution includes both ends, hence to − 1. `from`
    // must be less than `to`; Shuffle and GetRandomInts make sure of it through their loop bounds.
    return std::uniform_int_distribution<size_t>(from, to - 1)(Random());
}

std::string Utils::CreateRandomCode() {
    const std::string alphabet = Instance()->str;
    // Also keeps size() − 1 below from wrapping round to a huge index.
    if (alphabet.empty()) return "";
    std::mt19937 rng{std::random_device{}()};   // a fresh generator for every code
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::string code;
    for (int i = 0; i < 30; ++i) code += alphabet[pick(rng)];
    return code;
}

std::vector<int> Utils::GetRandomInts(int min, int max, int count) {
    std::vector<int> all;
    for (int i = min; i < max; ++i) all.push_back(i);
    // Past this check count is less than the number of values, so the swaps below stay inside the
    // list. With min 1, max 6 and count 2, position 0 is swapped with one of 0 to 4, then position
    // 1 with one of 1 to 4.
    if (count >= max - min) return all;
    if (count <= 0) return {};
    // A partial shuffle: the first `count` entries are a uniform pick of distinct values.
    for (int i = 0; i < count; ++i) std::swap(all[i], all[RandomIndex(i, all.size())]);
    all.resize(count);
    return all;
}

// A coin toss that ignores both arguments and never reports equality.
int Utils::CompareRandom(int, int) { return std::uniform_int_distribution<int>(0, 1)(Random()) == 0 ? -1 : 1; }

// ---- nodes

Node* Utils::FindChild(Node* node, const std::string& tag) {
    if (!node || tag.empty()) return nullptr;
    Node* found = nullptr;
    node->Walk([&](Node* n) {
        // Returning false only keeps the walk out of that node's children; siblings may still be
        // visited, so this guard stops a later match from replacing the first.
        if (found) return false;
        if (n->tag == tag) found = n;
        return !found;
    });
    return found;
}

std::vector<Node*> Utils::FindChilds(Node* node, const std::string& tag) {
    std::vector<Node*> found;
    if (!node || tag.empty()) return found;
    // The walk includes the starting node, so when that one carries the tag it is the only result.
    node->Walk([&](Node* n) {
        if (n->tag != tag) return true;
        found.push_back(n);
        return false;   // not below a tagged node
    });
    return found;
}

void Utils::WalkNode(Node* node, const std::function<void(Node*)>& action) {
    if (!node || !action) return;
    node->Walk([&](Node* n) {
        // The walk visits the starting node too, so it is skipped here by comparing pointers.
        if (n != node) action(n);
        return true;
    });
}

ScreenRect Utils::GetRectTransformBounds(RectTransform* rect) {
    if (!rect) return {};
    Vec2 corners[4];
    rect->GetScreenCorners(corners);
    // The shared array is overwritten by each call with a non-null rectangle, so read it before
    // the next one. A null rectangle returns an empty result and leaves the old corners in place.
    for (int i = 0; i < 4; ++i) WorldCorners[i] = Vec3{corners[i]};
    Vec2 min, max;
    rect->GetScreenBounds(min, max);
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

Node* Utils::DrawLine(Vec3 start, Vec3 end, Color colour, Node* parent) {
    Node* node = Node::Create("Line", parent);
    auto* line = node->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.1f;
    // Colour and alpha have separate key lists, so the alpha is passed again in the second. Equal
    // keys at 0 and 1 keep the line uniform from end to end.
    line->colorGradient.SetKeys({{colour, 0}, {colour, 1}}, {{colour.a, 0}, {colour.a, 1}});
    line->SetPositions({start, end});
    return node;
}
