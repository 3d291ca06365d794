/*
 * Checks the facts reported about the device, first as read from the system and then as replaced
 * by overrides. Overrides are static and last until ClearOverrides, so the tests that set them
 * clear them at the end.
 */
#include "engine/platform/DeviceInfo.h"

#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

TEST(DeviceInfo, LocaleGivesLanguageRegionAndName) {
    struct Case {
        const char* locale;
        const char* language;
        const char* region;
        const char* name;
    };
    // The charset after the dot and the modifier after @ are dropped, so de_AT@euro gives de and
    // AT. Chinese needs its region to be named, and an unknown code is kept but named Unknown.
    const Case cases[] = {
        {"en_US.UTF-8", "en", "US", "English"},
        {"zh_CN.UTF-8", "zh", "CN", "ChineseSimplified"},
        {"zh_TW.UTF-8", "zh", "TW", "ChineseTraditional"},
        {"de_AT@euro", "de", "AT", "German"},
        {"fr", "fr", "", "French"},
        {"C", "en", "", "English"},
        {"POSIX", "en", "", "English"},
        {"xx_YY", "xx", "YY", "Unknown"},
    };
    for (const Case& c : cases) {
        DeviceInfo::OverrideLocale(c.locale);
        EXPECT_EQ(DeviceInfo::Language(), c.language) << c.locale;
        EXPECT_EQ(DeviceInfo::Region(), c.region) << c.locale;
        EXPECT_EQ(DeviceInfo::LanguageName(), c.name) << c.locale;
    }
    DeviceInfo::ClearOverrides();
}

TEST(DeviceInfo, LocaleFollowsPosixPrecedence) {
    // Both stronger variables are unset first, or the values of the machine running the test would
    // hide LANG. Stronger ones are then added step by step, which also shows that the locale is
    // read afresh.
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv lang("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(DeviceInfo::Region(), "FR");
    ScopedEnv messages2("LC_MESSAGES", "ja_JP.UTF-8");
    EXPECT_EQ(DeviceInfo::Language(), "ja");
    ScopedEnv all2("LC_ALL", "en_GB.UTF-8");
    EXPECT_EQ(DeviceInfo::Region(), "GB");
}

TEST(DeviceInfo, RealFactsAreSaneAndOverridesReplaceThem) {
    EXPECT_GT(DeviceInfo::MemoryMB(), 0);
    EXPECT_FALSE(DeviceInfo::Model().empty());
    EXPECT_NE(DeviceInfo::OsVersion().find("Linux"), std::string::npos);
    // Kept for the last check, because the real value depends on the machine.
    int reach = DeviceInfo::NetworkReachability();
    EXPECT_TRUE(reach >= 0 && reach <= 2);

    DeviceInfo::OverrideMemoryMB(3000);
    DeviceInfo::OverrideModel("Pixel Test");
    DeviceInfo::OverrideNetworkReachability(0);
    DeviceInfo::OverrideOsVersion("Android 14");
    EXPECT_EQ(DeviceInfo::MemoryMB(), 3000);
    EXPECT_EQ(DeviceInfo::Model(), "Pixel Test");
    EXPECT_EQ(DeviceInfo::NetworkReachability(), 0);
    EXPECT_EQ(DeviceInfo::OsVersion(), "Android 14");
    DeviceInfo::ClearOverrides();
    EXPECT_EQ(DeviceInfo::NetworkReachability(), reach);
}
