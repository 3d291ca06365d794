/*
 * Pins down the exact results of the frame helpers, from number and time formatting to clocks,
 * sprites, node search and the counting text. Many plain tests run a table of inputs through one
 * function and name the row that fails. The tests on FrameTest work inside an engine, where canned
 * bridge answers and stored preferences decide what the helpers return. NumberAnimationTest builds
 * on that fixture, plays a count over real frames and judges the texts shown. The clock, the time
 * zone and the locale override reach beyond one call, so the tests that change them also reset
 * them.
 */
#include "game/frame/Utils.h"

#include "engine/core/Tween.h"
#include "engine/core/TweenManager.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/frame/Clock.h"
#include "game/frame/NumberAnimation.h"
#include "game/frame/UnitHelper.h"
#include "tests/game/frame/FrameFixture.h"

#include <chrono>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// The long form prints numbers up to 999,999 in full. Above that it keeps four leading digits and
// zeroes the rest, so 12345678 gives 12,340K. The short form uses units from 10000 on with at most
// two decimals: 1234567 is read as 12345, becomes 1.2345 and ends as 1.23M.
TEST(UtilsFormat, NumbersWithSeparatorsAndUnits) {
    struct Case {
        int64_t num;
        bool shortStr;
        std::string comma;   // GetCommaNum
    } cases[] = {
        {0, false, "0"},
        {999, false, "999"},
        {1000, false, "1,000"},
        {999999, false, "999,999"},
        {1234567, false, "1,234K"},
        {12345678, false, "12,340K"},
        {123456789, false, "123,400K"},
        {1234567890, false, "1,234M"},
        {-1234, false, "-1,234"},
        {9999, true, "9,999"},
        {10000, true, "10K"},
        {12500, true, "12.5K"},
        {12345, true, "12.34K"},   // an exact half goes to the even digit
        {12355, true, "12.36K"},
        {12346, true, "12.35K"},
        {99999, true, "100K"},   // 99.999 rounds up
        {999999, true, "999.99K"},
        {1234567, true, "1.23M"},
        {123456789, true, "123.45M"},   // only five digits are read
        {1000000000000, true, "1T"},
        {1000000000000000, true, "1AA"},
        {1000000000000000000, true, "1AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.num) + (c.shortStr ? " short" : ""));
        EXPECT_EQ(Utils::GetCommaNum(c.num, c.shortStr), c.comma);
    }
    EXPECT_EQ(UnitHelper::GetExponentialNum(1234567, true), "1.23M");
    EXPECT_EQ(UnitHelper::GetExponentialNum(1234567, false), "1,234K");
    // Numbers past 64 bits, as digits: 10^30 is unit 10.
    EXPECT_EQ(Utils::GetCommaNumDigits("1" + std::string(30, '0'), true), "1AF");
    // The long form stays one unit lower: 10^30 is 1000 times 10^27, which is unit 9.
    EXPECT_EQ(Utils::GetCommaNumDigits("1" + std::string(30, '0'), false), "1,000AE");
}

TEST(UtilsFormat, UnitNamesRunPastTToLetterPairs) {
    // From 5 on the names count like spreadsheet columns that start at two letters: AA to ZZ take
    // 5 to 680 and AAA is 681, so 706 is AAZ and 707 is ABA.
    const std::pair<int, std::string> cases[] = {{0, ""}, {1, "K"}, {4, "T"}, {5, "AA"}, {6, "AB"}, {30, "AZ"}, {31, "BA"}, {706, "AAZ"}, {707, "ABA"}};
    for (auto& [unit, name] : cases) EXPECT_EQ(UnitHelper::GetUnitName(unit), name) << unit;
}

TEST(UtilsFormat, CountdownTimes) {
    const int64_t day = 86400;
    struct Case {
        int64_t seconds;
        // The short form drops the seconds only when there are hours but no days: 3661 becomes
        // 01:01, which reads the same as 61 seconds in full.
        bool shortF;
        std::string text;
    } cases[] = {
        {0, false, "00:00"},
        {59, false, "00:59"},
        {61, false, "01:01"},
        {3599, false, "59:59"},
        {3600, true, "01:00"},
        {3661, false, "01:01:01"},
        {3661, true, "01:01"},
        {-5, false, "00:00"},
        {2 * day + 3 * 3600 + 4 * 60 + 5, false, "2day 03:04:05"},
        {2 * day + 3 * 3600 + 4 * 60 + 5, true, "2day 03:04:05"},
        {day + 5 * 60, false, "1day 00:05:00"},   // a whole day is never dropped
        {12 * day, false, "12day 00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::GetFormatTime(c.seconds, c.shortF), c.text) << c.seconds << " short " << c.shortF;
}

// The calendar value is counted from 1970 as it stands, with no time zone applied. Both 1500us and
// 2500us go to 2 ms, the even neighbour; rounding halves up would turn the second into 3.
TEST(UtilsClock, MillisecondsOfACalendarTimeRoundHalvesToEven) {
    const LocalDateTime newYear2020 = local_days{2020y / 1 / 1} + 0us;
    const int64_t ms2020 = 1577836800000;
    EXPECT_EQ(Utils::GetTotalMillionSeconds(local_days{1970y / 1 / 1} + 0us), 0);
    EXPECT_EQ(Utils::GetTotalMillionSeconds(newYear2020), ms2020);
    EXPECT_EQ(Utils::GetTotalMillionSeconds(newYear2020 + 1499us), ms2020 + 1);
    EXPECT_EQ(Utils::GetTotalMillionSeconds(newYear2020 + 1500us), ms2020 + 2);
    EXPECT_EQ(Utils::GetTotalMillionSeconds(newYear2020 + 2500us), ms2020 + 2);
    EXPECT_EQ(Utils::GetTotalMillionSeconds(newYear2020 + 2501us), ms2020 + 3);
    // This is 500us before 1970, or -0.5 ms, whose even neighbour is 0 and not -1.
    EXPECT_EQ(Utils::GetTotalMillionSeconds(local_days{1969y / 12 / 31} + 23h + 59min + 59s + 999500us), 0);
    // Seconds are cut off, not rounded: 1.999 s past the new year counts as 1.
    EXPECT_EQ(Utils::ConvertDateTimeToLong(newYear2020 + 1999ms), 1577836801);
}

TEST(UtilsClock, TheCurrentTimeIsTheLocalWallClock) {
    {
        // POSIX zone strings count offsets west of UTC as positive, hence the minus sign for a
        // zone in the east.
        ScopedEnv tz("TZ", "JST-9");   // nine hours east of UTC, no daylight saving
        tzset();
        int64_t utc = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        const double nineHours = 9.0 * 3600 * 1000;
        // Local time is the UTC count plus the zone's offset, 32,400,000 ms here. The slack of
        // 2000 ms covers the separate clock readings.
        EXPECT_NEAR(static_cast<double>(Utils::GetCurrentTime() - utc), nineHours, 2000);
        EXPECT_NEAR(static_cast<double>(Utils::GetTotalMillionSeconds(Utils::LocalNow()) - utc), nineHours, 2000);
        EXPECT_NEAR(static_cast<double>(Utils::GetUtcCurrentTime() - utc), 0, 2000);
    }
    // Runs after the block has destroyed ScopedEnv, so that the C library reads the zone again for
    // the tests that follow.
    tzset();
}

TEST(UtilsClock, OneReplaceableClockServesUtilsAndClock) {
    Utils::SetClockForTests([] { return int64_t{123456789}; });
    EXPECT_EQ(Utils::GetCurrentTime(), 123456789);
    EXPECT_EQ(Clock::GetCurrentTime(), 123456789);
    // A clock set through either class serves both, and the last one set wins.
    Clock::SetClockForTests([] { return int64_t{42}; });
    EXPECT_EQ(Utils::GetCurrentTime(), 42);
    // A null function brings the real clock back; without it the fixed 42 would stay in place
    // after this test.
    Utils::SetClockForTests(nullptr);
    EXPECT_GT(Utils::GetCurrentTime(), int64_t{1577836800000});
}

// Near 20000 neighbouring floats lie 1/512 day apart, about 169 s. One second before midnight
// therefore rounds up to 20000, while 120 s before is more than half a step away and stays at
// 19999. Flooring, unlike truncation, puts -1 ms in day -1.
TEST(UtilsClock, DayNumbersAreFlooredInSinglePrecision) {
    const int64_t day = 86'400'000;
    const std::pair<int64_t, int> cases[] = {
        {0, 0},
        {day / 2, 0},
        {day, 1},
        {-1, -1},
        {20000 * day + day / 2, 20000},
        // float keeps 24 bits: a few seconds before midnight already reads as the next day
        {20000 * day - 1000, 20000},
        {20000 * day - 120000, 19999},
    };
    for (auto& [ts, dayNumber] : cases) EXPECT_EQ(Utils::GetDayByTs(ts), dayNumber) << ts;
}

TEST(UtilsDigest, Sha1AndMd5AreLowerCaseHexOfTheUtf8Bytes) {
    struct Case {
        std::string text, sha1, md5;
    } cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d", "900150983cd24fb0d6963f7d28e17f72"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709", "d41d8cd98f00b204e9800998ecf8427e"},
        {"中文 Mirelo", "89d6a93d3d8e21aafb36fcc7eff01b799c60aa83", "1b9a399978fe803c3152ffb7d9a13ef0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::GetSha1Signature(c.text), c.sha1) << c.text;
        EXPECT_EQ(Utils::MD5Hash(c.text), c.md5) << c.text;
    }
}

TEST(UtilsRandom, IntsAreDistinctAndInRangeOrAllInOrder) {
    // The picks are random, so a single round could miss a duplicate or a value out of range by
    // luck.
    for (int round = 0; round < 50; ++round) {
        std::vector<int> picked = Utils::GetRandomInts(3, 13, 4);
        ASSERT_EQ(picked.size(), 4u);
        EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), 4u);
        for (int v : picked) EXPECT_TRUE(v >= 3 && v < 13) << v;
    }
    // The range holds four values, as 7 is excluded. Asking for four or more returns them all in
    // ascending order, with no padding for nine.
    EXPECT_EQ(Utils::GetRandomInts(3, 7, 4), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(Utils::GetRandomInts(3, 7, 9), (std::vector<int>{3, 4, 5, 6}));
    std::vector<int> list{1, 2, 3, 4, 5, 6};
    Utils::Shuffle(list);
    EXPECT_EQ(std::set<int>(list.begin(), list.end()), (std::set<int>{1, 2, 3, 4, 5, 6}));
}

// ---- with an engine

TEST_F(FrameTest, TheDeviceIdIsFetchedOnceAndStored) {
    Bridge()->SetAnswer("getDeviceId", std::string("device-7"));
    EXPECT_EQ(Utils::GetDeviceId(), "device-7");
    EXPECT_EQ(Prefs::GetString("deviceId"), "device-7");
    // The changed answer would show up in the next call if that call went back to the bridge.
    Bridge()->SetAnswer("getDeviceId", std::string("another"));
    EXPECT_EQ(Utils::GetDeviceId(), "device-7");
    EXPECT_EQ(Bridge()->CallsOf("getDeviceId").size(), 1u);
}

TEST_F(FrameTest, DeviceFactsComeFromTheBridge) {
    Bridge()->SetAnswer("isNotchScreen", 1);
    Bridge()->SetAnswer("isPad", 0);
    Bridge()->SetAnswer("getVersion", std::string("1.4.2"));
    EXPECT_TRUE(Utils::IsNotchScreen());
    EXPECT_FALSE(Utils::IsPad());
    EXPECT_EQ(Utils::GetVersion(), "1.4.2");
    Utils::CheckGDPRPrivacy();
    EXPECT_EQ(Bridge()->CallsOf("checkGDPR").size(), 1u);
    EXPECT_EQ(Utils::GetPlatform(), 3);
}

TEST_F(FrameTest, TheCountryIsNeverEmpty) {
    DeviceInfo::OverrideLocale("de_DE.UTF-8");
    EXPECT_EQ(Utils::GetCountry(), "DE");
    EXPECT_EQ(Utils::GetCountryFullName(), "DE");
    // The C locale names no region, so a fixed word is returned instead of an empty string.
    DeviceInfo::OverrideLocale("C");
    EXPECT_EQ(Utils::GetCountry(), "UNKNOWN");
    // Stored values win over the locale, which is still C here and would give UNKNOWN.
    Prefs::SetString("country", "FR");
    Prefs::SetString("countryFull", "France");
    EXPECT_EQ(Utils::GetCountry(), "FR");
    EXPECT_EQ(Utils::GetCountryFullName(), "France");
    DeviceInfo::ClearOverrides();
}

TEST_F(FrameTest, SpritesComeFromTheGameAtlasUnlessAskedOtherwise) {
    // The key joins atlas path and sprite name with a hash sign; the atlas gets the Mirelo/ prefix
    // unless the third argument is true.
    auto sprite = Utils::GetSpriteFrame("UI", "btn_green");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Key(), "Mirelo/UI#btn_green");
    auto bare = Utils::GetSpriteFrame("UI", "white", true);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->Key(), "UI#white");
    EXPECT_EQ(Utils::GetSpriteFrame("UI", "no_such_sprite"), nullptr);
    EXPECT_EQ(Utils::GetSpriteFrame("NoSuchAtlas", "white"), nullptr);

    auto* image = Node::Create("Picture", CanvasNode())->AddComponent<Image>();
    Utils::SetSpriteFrame(image, "UI", "no_such_sprite");
    EXPECT_EQ(image->sprite, nullptr) << "a missing sprite shows nothing";
}

TEST_F(FrameTest, UpdateSkinPicksTheSkinPictureByKind) {
    auto* image = Node::Create("Skin", CanvasNode())->AddComponent<Image>();
    // The second argument is the skin number and the third the kind, so number 4 of kind 2 gives
    // skin_4.
    Utils::UpdateSkin(image, 3, 3);   // ItemType_EGG_SKIN
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->Key(), "Mirelo/SkinsUI#toilet_3");
    Utils::UpdateSkin(image, 4, 2);   // ItemType_SKIN
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->Key(), "Mirelo/SkinsUI#skin_4");
    Utils::UpdateSkin(image, 5, 4);   // ItemType_WALL_SKIN: unchanged
    EXPECT_EQ(image->sprite->Key(), "Mirelo/SkinsUI#skin_4");
}

TEST_F(FrameTest, DoGCKillsTweensOnlyWhenAsked) {
    Node* n = Node::Create("Moving");
    Tweens::Scale(n, 2.f, 1.f);
    // No frame runs in this test, so the tween cannot finish by itself and only DoGC can change
    // the count.
    Utils::DoGC(false);
    EXPECT_EQ(TweenManager::ActiveCount(), 1u);
    Utils::DoGC(true);
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(FrameTest, RandomCodesAreThirtySymbolsOfTheAlphabet) {
    std::string a = Utils::CreateRandomCode(), b = Utils::CreateRandomCode();
    EXPECT_EQ(a.size(), 30u);
    EXPECT_EQ(a.find_first_not_of(Utils::Instance()->str), std::string::npos);
    EXPECT_NE(a, b);
}

TEST_F(FrameTest, TaggedNodesAreFoundDepthFirstAndNotBelowATaggedOne) {
    Node* root = Node::Create("Root");
    Node* a = Node::Create("A", root);
    Node* a1 = Node::Create("A1", a);
    Node* b = Node::Create("B", root);
    Node* b1 = Node::Create("B1", b);
    // B stays untagged, so the search goes on below it and finds B1, while A1 is hidden behind the
    // match on A.
    a->tag = a1->tag = b1->tag = "Pipe";
    EXPECT_EQ(Utils::FindChild(root, "Pipe"), a);
    EXPECT_EQ(Utils::FindChilds(root, "Pipe"), (std::vector<Node*>{a, b1}));
    EXPECT_EQ(Utils::FindChild(root, ""), nullptr);
    EXPECT_TRUE(Utils::FindChilds(root, "").empty());
    root->tag = "Pipe";
    // The search begins with the node passed in, whereas WalkNode leaves that node out and visits
    // each parent before its children.
    EXPECT_EQ(Utils::FindChild(root, "Pipe"), root);
    std::vector<Node*> walked;
    Utils::WalkNode(root, [&](Node* n) { walked.push_back(n); });
    EXPECT_EQ(walked, (std::vector<Node*>{a, a1, b, b1}));
}

// A text that counts; the values it showed, frame by frame.
class NumberAnimationTest : public FrameTest {
protected:
    // Plays one count and returns the texts shown, folding repeats on consecutive frames into one.
    // It runs 120 frames whatever the duration, so the count must be short enough to end within
    // them. The end callback raises the caller's own counter through the reference.
    std::vector<std::string> PlayAndWatch(int from, int to, float seconds, int& callbacks) {
        Node* node = Node::Create("Count", CanvasNode());
        text = node->AddComponent<Text>();
        anim = node->AddComponent<NumberAnimation>();
        anim->Init("+", " pts");
        anim->SetTime(seconds);
        anim->PlayNumAnim(from, to, [&] { ++callbacks; });
        std::vector<std::string> shown;
        for (int frame = 0; frame < 120; ++frame) {
            App::RunFrames(1);
            if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
        }
        return shown;
    }
    Text* text = nullptr;
    NumberAnimation* anim = nullptr;
};

TEST_F(NumberAnimationTest, CountingUpEndsExactlyOnTheLastNumber) {
    int callbacks = 0;
    std::vector<std::string> shown = PlayAndWatch(10, 20, 0.8f, callbacks);
    // 10 to 20 holds eleven whole numbers, so a steady count shows at most eleven texts. At least
    // five means that it counts and does not jump to the end.
    EXPECT_LE(shown.size(), 11u);
    EXPECT_GE(shown.size(), 5u);
    EXPECT_EQ(shown.front(), "+10 pts");
    EXPECT_EQ(shown.back(), "+20 pts");
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(anim->animing);
}

TEST_F(NumberAnimationTest, CountingDownEndsOnTheLastNumberToo) {
    int callbacks = 0;
    std::vector<std::string> shown = PlayAndWatch(20, 10, 0.3f, callbacks);
    EXPECT_EQ(shown.back(), "+10 pts");
    EXPECT_EQ(callbacks, 1);
    // substr(1) drops the plus sign and stoi stops at the space, so "+15 pts" is read as 15.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LT(std::stoi(shown[i].substr(1)), std::stoi(shown[i - 1].substr(1)));
}

}  // namespace
