#include "engine/platform/Localization.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Log.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Localization, ShippedTablesTranslateTheSameKeys) {
    ASSERT_TRUE(Localization::Load(MIRELO_RESOURCE_DIR, "English"));
    EXPECT_EQ(Localization::GetLanguage(), "English");
    EXPECT_EQ(Localization::Translate("ok_title"), "OK");
    ASSERT_TRUE(Localization::SetLanguage("ChineseSimplified"));
    EXPECT_EQ(Localization::GetLanguage(), "ChineseSimplified");
    EXPECT_EQ(Localization::Translate("ok_title"), "确定");
}

TEST(Localization, MissingKeyIsTheKeyItselfLoggedOnce) {
    TempFolder temp;
    temp.Write("Localization/English.json", R"({"hello":"Hello"})");
    ASSERT_TRUE(Localization::Load(temp.path, "English"));
    int warnings = 0;
    int id = Log::AddObserver([&](LogLevel, const std::string& l) { warnings += l.find("no_such") != l.npos; });
    EXPECT_EQ(Localization::Translate("no_such"), "no_such");
    EXPECT_EQ(Localization::Translate("no_such"), "no_such");
    Log::RemoveObserver(id);
    EXPECT_EQ(warnings, 1);
}

TEST(Localization, UnavailableLanguagesFallBackToEnglish) {
    TempFolder temp;
    temp.Write("Localization/English.json", R"({"hello":"Hello"})");
    temp.Write("Localization/German.json", R"({"hello": 5)");  // broken
    temp.Write("secret.json", R"({"hello":"leaked"})");
    for (const char* language : {"German", "Klingon", "../secret"}) {
        ASSERT_TRUE(Localization::Load(temp.path, language)) << language;
        EXPECT_EQ(Localization::GetLanguage(), "English") << language;
        EXPECT_EQ(Localization::Translate("hello"), "Hello") << language;
    }
    TempFolder empty;
    EXPECT_FALSE(Localization::Load(empty.path, "English"));
}

TEST(Localization, DefaultLanguageComesFromTheSystemLocale) {
    DeviceInfo::OverrideLocale("zh_CN.UTF-8");
    EXPECT_TRUE(Localization::Load(MIRELO_RESOURCE_DIR));
    EXPECT_EQ(Localization::GetLanguage(), "ChineseSimplified");
    DeviceInfo::ClearOverrides();
}
