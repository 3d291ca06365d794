#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <regex>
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

// The masking rules as regular expressions: the reference the scanner must agree with on short lines
// (std::regex recurses per character, so it cannot take a long line itself).
std::string RedactByExpressions(const std::string& line) {
#define KEY R"(((?:token|secret|sign|signature|checksum|password|passwd|apikey|api_key|access_key|auth)[A-Za-z_]*))"
    // A quoted value runs to its closing quote, or to the end of a line cut short of one.
    static const std::regex quoted(KEY R"((\"?\s*[:=]\s*\")(?:[^\"\\]|\\[\s\S])*(?:\"|\\?$))", std::regex::icase);
    static const std::regex bare(KEY R"((\"?\s*[:=]\s*)(?!\"|\*\*\*)(?:(?:Bearer|Basic|Token)\s+)?[^\s\",&;}]+)",
                                 std::regex::icase);
#undef KEY
    static const std::regex bearer(R"(\b(Bearer|Basic)\s+[A-Za-z0-9._~+/=-]+)", std::regex::icase);
    static const std::regex digest(R"(\b[0-9a-fA-F]{32,}\b)");
    std::string s = std::regex_replace(line, quoted, "$1$2***\"");
    s = std::regex_replace(s, bare, "$1$2***");
    s = std::regex_replace(s, bearer, "$1 ***");
    return std::regex_replace(s, digest, "***");
}

TEST(Log, RedactAgreesWithTheMaskingRulesOnMixedLines) {
    // Pieces that meet at every rule's edges: keys inside longer words, both separators, quotes and
    // escapes, scheme words, masks already there, hex runs, line breaks and bytes from outside.
    const std::string pieces[] = {"token", "Secret", "xsign", "signature_", "auth", "api_key", "passwd", "=", ":",
                                  " ", "\t", "\"", "\\", "\\\"", "\\\n", "\n", "\r", ",", "&", ";", "}", "{",
                                  "***", "Bearer ", "basic", "Token ", "abc", "x9.y_~+/", "0123456789abcdef",
                                  "0123456789ABCDEF0123456789abcdef", "g", "\xe9\x87\x8d", "-", "_"};
    std::mt19937 random(18);
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1), count(1, 14);
    for (int n = 0; n < 20000; ++n) {
        std::string line;
        for (size_t k = count(random); k > 0; --k) line += pieces[piece(random)];
        ASSERT_EQ(Log::Redact(line), RedactByExpressions(line)) << line;
    }
}

// A value from outside can be as long as it likes: the scan neither overflows the stack nor slows down
// with it, and masks the whole of it.
TEST(Log, RedactTakesAMegabyteLongValueInOneWalk) {
    const std::string mb(1 << 20, 'x');
    struct Case {
        std::string line, redacted;
    };
    const Case cases[] = {
        {"{\"token\":\"" + mb + "\",\"n\":1}", R"({"token":"***","n":1})"},
        {"{\"token\":\"" + std::string(1 << 19, ' ') + "\\\"" + mb + "\"}", R"({"token":"***"})"},
        {"password=" + mb + " done", "password=*** done"},
        {"Authorization: Bearer " + mb, "Authorization: ***"},
        {"{\"secret\":\"" + mb, "{\"secret\":\"***\""},  // cut short of its closing quote
        {"sign" + std::string(1 << 20, 's') + "=", "sign" + std::string(1 << 20, 's') + "="},
        {std::string(1 << 20, 'a'), "***"},
    };
    for (const Case& c : cases) {
        auto start = std::chrono::steady_clock::now();
        std::string out = Log::Redact(c.line);
        auto took = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(out == c.redacted) << c.line.substr(0, 30) << " → " << out.substr(0, 60);
        EXPECT_LT(took, std::chrono::seconds(2)) << c.line.substr(0, 30);
    }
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
