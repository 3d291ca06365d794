#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Log, RedactMasksSecretsTokensAndChecksums) {
    struct Case {
        std::string line, secret;
    };
    const Case cases[] = {
        {"server_secret=s3cr3tValue", "s3cr3tValue"},
        {"MIRELO_SERVER_SECRET=envValue1", "envValue1"},
        {"login url?deviceId=7&token=abcTok9&x=1", "abcTok9"},
        {R"(POST {"facebookToken":"EAAB x9 y7","deviceId":"d1"})", "x9 y7"},
        {R"({"checksum": "not-hex-but-secret"})", "not-hex-but-secret"},
        {R"({"secret":"with \"quote\" inside"})", "quote"},
        {"password: hunter2", "hunter2"},
        {"Authorization: Bearer eyJhbGciOi.payload.sig", "eyJhbGciOi"},
        {"sign=9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", "9f86d081"},
        {"Cross Prom Cached:x,file:900150983cd24fb0d6963f7d28e17f72", "900150983cd24fb0d6963f7d28e17f72"},
    };
    for (const Case& c : cases) {
        std::string out = Log::Redact(c.line);
        EXPECT_EQ(out.find(c.secret), std::string::npos) << c.line << " → " << out;
        EXPECT_NE(out.find("***"), std::string::npos) << c.line;
    }
}

TEST(Log, RedactKeepsOrdinaryLinesAndKeyNames) {
    const std::string plain[] = {"login result:True", "trackEvent:LevelWin,param:{\"level\":3}", "重复监听！type=7",
                                 "level 12 done in 3.5s"};
    for (const auto& line : plain) EXPECT_EQ(Log::Redact(line), line);
    EXPECT_EQ(Log::Redact(R"({"deviceId":"d1","checksum":"abc","n":1})"),
              R"({"deviceId":"d1","checksum":"***","n":1})");
    EXPECT_EQ(Log::Redact("token=abc next"), "token=*** next");
}

TEST(Log, ObserversSeeRedactedLines) {
    std::vector<std::string> seen;
    int id = Log::AddObserver([&](LogLevel, const std::string& line) { seen.push_back(line); });
    Log::Info("secret=abc");
    Log::RemoveObserver(id);
    Log::Info("after removal");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "secret=***");
}

TEST(Log, LineBreaksCannotForgeEntries) {
    std::vector<std::string> seen;
    int id = Log::AddObserver([&](LogLevel, const std::string& line) { seen.push_back(line); });
    Log::Warning("refused https://x.org/\n[E] fake entry\r");
    Log::RemoveObserver(id);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "refused https://x.org/\\n[E] fake entry\\r");
}
