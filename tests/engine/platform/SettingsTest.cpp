/*
 * Checks how Settings layers its sources and what it reports when one is broken. Load reads a
 * shipped settings.json and an optional one from the user's data folder, and Get puts the
 * environment above both. The last tests tie the environment names to the log's redaction, so that
 * a secret is hidden under either spelling of its key.
 */
#include "engine/platform/Settings.h"

#include "engine/platform/Log.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct SettingsTest : ::testing::Test {
    void SetUp() override {
        // The port is a JSON number on purpose, to cover values that are not strings.
        temp.Write("res/settings.json",
                   R"({"server_url":"http://local","server_secret":"","support_email":"ship@x","server_port":8080})");
    }
    bool Load() { return Settings::Load(temp.path + "/res", temp.path + "/data"); }
    TempFolder temp;
};
}  // namespace

TEST_F(SettingsTest, EnvironmentOverridesUserFileOverridesShippedFile) {
    temp.Write("data/settings.json", R"({"server_url":"http://user","server_secret":"userSecret"})");
    ScopedEnv env("MIRELO_SERVER_SECRET", "envSecret");
    // Variables set on the machine that runs the tests would otherwise win over the files.
    ScopedEnv unset("MIRELO_SERVER_URL", nullptr);
    ScopedEnv unset2("MIRELO_SUPPORT_EMAIL", nullptr);
    ASSERT_TRUE(Load());
    EXPECT_EQ(Settings::Get("server_secret"), "envSecret");
    EXPECT_EQ(Settings::Get("server_url"), "http://user");
    EXPECT_EQ(Settings::Get("support_email"), "ship@x");
    EXPECT_EQ(Settings::Get("server_port"), "8080");  // numbers read as their text
    EXPECT_EQ(Settings::Get("no_such_key", "fallback"), "fallback");
    {
        // Set after Load and still seen, so Get consults the environment at the time of the call.
        ScopedEnv blank("MIRELO_SERVER_URL", "");
        EXPECT_EQ(Settings::Get("server_url"), "");  // set even to empty: the environment decides
    }
}

TEST_F(SettingsTest, BrokenFilesAreReportedByName) {
    std::vector<std::string> lines;
    // The observer writes into a local vector, so it is removed before the first ASSERT that could
    // leave the test.
    int id = Log::AddObserver([&](LogLevel, const std::string& l) { lines.push_back(l); });
    temp.Write("data/settings.json", R"({"server_url": "http://user", "server_secret": "cut-off)");
    EXPECT_TRUE(Load());  // a broken user file is skipped
    EXPECT_EQ(Settings::Get("server_url"), "http://local");
    // With the user file gone, the next failure can come from the shipped file alone. A missing
    // user file adds no log line, as the count of three below shows.
    std::filesystem::remove(temp.path + "/data/settings.json");
    // Valid JSON, but settings must be an object.
    temp.Write("res/settings.json", "[1]");
    EXPECT_FALSE(Load());  // a broken shipped file is a broken installation
    EXPECT_FALSE(Settings::Load(temp.path + "/nowhere", ""));
    Log::RemoveObserver(id);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(temp.path + "/data/settings.json"), std::string::npos);
    // The broken text contains a secret, so a parse error may name the file but not quote it.
    for (const auto& line : lines) EXPECT_EQ(line.find("cut-off"), std::string::npos) << line;
    EXPECT_NE(lines[1].find(temp.path + "/res/settings.json"), std::string::npos);
    EXPECT_NE(lines[2].find(temp.path + "/nowhere/settings.json"), std::string::npos);
}

TEST(Settings, EnvironmentNamesAreUpperSnake) {
    EXPECT_EQ(Settings::EnvironmentName("server_secret"), "MIRELO_SERVER_SECRET");
    EXPECT_EQ(Settings::EnvironmentName("authoringServerSecret"), "MIRELO_AUTHORING_SERVER_SECRET");
    // Dashes and dots become underscores, and in the line above each inner capital starts a new
    // word.
    EXPECT_EQ(Settings::EnvironmentName("share-page.url"), "MIRELO_SHARE_PAGE_URL");
}

TEST(Settings, ShippedFileLoadsAndItsSecretKeysAreRedacted) {
    ASSERT_TRUE(Settings::Load(MIRELO_RESOURCE_DIR, ""));
    // Every credential the game ships a slot for must be caught by the log's redaction.
    for (const char* key : {"server_secret", "authoring_server_secret"}) {
        std::string line = std::string(key) + "=hidden-value";
        EXPECT_EQ(Log::Redact(line).find("hidden-value"), std::string::npos) << key;
        std::string env = Settings::EnvironmentName(key) + "=hidden-value";
        EXPECT_EQ(Log::Redact(env).find("hidden-value"), std::string::npos) << env;
    }
}
