/*
 * Plays the game's HTTP client against a local server and checks both directions: the exact path,
 * body and checksum that go out, and how status, errno and data in a reply become the callback's
 * result. A catch-all handler records each POST and answers from a table keyed by path. Tests
 * start calls, run frames until the callbacks or counts show the work is finished, then compare.
 * The recorded requests and the replies are shared with the server's thread, so one mutex guards
 * both. Server address, device id and country are set before a test body runs, because bodies and
 * signatures are built from them.
 */
#include "game/online/HttpMan.h"

#include "engine/platform/Digest.h"
#include "engine/platform/Prefs.h"
#include "game/config/ConfigMan.h"
#include "game/frame/HttpManager.h"
#include "game/player/PlayerMan.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/game/TestGame.h"

#include <gmock/gmock.h>

#include <mutex>

using ::testing::ElementsAre;

namespace {

// One request as the server received it. The checksum comes from the query string and stays empty
// when the request carried none, which is how unsigned calls are recognised.
struct Seen {
    std::string path, checksum, body;
};

// The game headless against a loopback stand-in for the game server that records every request and
// answers what the test set for its path.
class HttpManTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        // The pattern matches every path, so a call to a wrong address is recorded and answered
        // too and shows up in the comparison instead of ending as a plain 404.
        server.Routes().Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            // The server handles requests off the test's thread, while the test reads the list and
            // changes the replies.
            std::lock_guard lock(mutex);
            seen.push_back({req.path, req.get_param_value("checksum"), req.body});
            auto it = replies.find(req.path);
            // A path without a prepared reply gets status 200 and errno 0 but no data, enough for
            // tests that look only at what was sent.
            res.status = it == replies.end() ? 200 : it->second.first;
            res.set_content(it == replies.end() ? R"({"errno":0,"errmsg":""})" : it->second.second, "application/json");
        });
        server.Start();
        // The port is read from the server after it has started. The third value is the one the
        // login test expects appended to the device id before hashing.
        ConfigMan::Instance()->serverConfig.release = {"http://127.0.0.1", std::to_string(server.Port()), "app-secret"};
        Prefs::SetString("deviceId", "device-1");
        Prefs::SetString("country", "DE");
    }
    void TearDown() override {
        TestGame::TearDown();   // closes the client's connections first
        server.Stop();
    }
    static HttpMan* Man() { return HttpMan::Instance(); }
    // Runs one frame at a time between checks of the condition, since replies reach their
    // callbacks through the game's own frames.
    bool RunUntil(const std::function<bool()>& done) {
        return PumpUntil(done, [] { App::RunFrames(1); });
    }
    // A later call for the same path replaces the earlier reply, which lets the login test answer
    // one path differently in each round.
    void Reply(const std::string& path, int status, const std::string& body) {
        std::lock_guard lock(mutex);
        replies[path] = {status, body};
    }
    // Returns a copy made under the lock, so a caller can walk through it while the server goes on
    // recording.
    std::vector<Seen> Requests() {
        std::lock_guard lock(mutex);
        return seen;
    }

    LoopbackServer server;
    std::mutex mutex;
    std::vector<Seen> seen;
    std::map<std::string, std::pair<int, std::string>> replies;
};

TEST(ProtocolPathTest, TheTableAndNoneOutsideIt) {
    struct Case {
        int name;
        std::string path;
    };
    // The numbers 3, 22 and -1 have no entry and must give "none" rather than a neighbouring path.
    for (const Case& c : {Case{0, "/profile/get"}, Case{2, "/profile/update"}, Case{3, "none"},
                          Case{ProtocolName_LOGIN, "/session/login"}, Case{ProtocolName_DELETE, "/level_auth/delete"},
                          Case{ProtocolName_FIX_LIKERATE, "/tools/fix_like_rate"},
                          Case{ProtocolName_LEADERBOARD_ME, "/leaderboard_auth/me"}, Case{22, "none"}, Case{-1, "none"}})
        EXPECT_EQ(ProtocolPath(c.name), c.path) << c.name;
    // The checksum opens the query with "?" when the address has none and joins an existing one
    // with "&".
    EXPECT_EQ(HttpMan::AppendChecksum("http://h/p", "ab"), "http://h/p?checksum=ab");
    EXPECT_EQ(HttpMan::AppendChecksum("http://h/p?k=1", "ab"), "http://h/p?k=1&checksum=ab");
}

TEST_F(HttpManTest, EveryOperationSendsItsRecordExactlyAndSignsTheSessionPaths) {
    // The session is set directly, without a login. The token appears in the bodies of session
    // calls, the secret only inside their checksums.
    Man()->token = "tok";
    Man()->secret = "sec";
    PlayerMan::Instance()->player.playerName = "Ana";
    // These two ids return as "excludes" in the body of the level list request.
    PlayerMan::Instance()->player.playedChallengeList = std::vector<int32_t>{3, 5};
    Man()->UploadLevel(R"({"width":2})", nullptr);
    Man()->EditLevel("c", 9, nullptr);
    Man()->FetchReviewLevels(nullptr);
    Man()->FetchMyLevels(nullptr);
    Man()->FetchLevels(LevelType_Newest, 30, nullptr);
    Man()->FeedBackLevel(7, true, nullptr);
    Man()->ReviewLevel(7, true, false, nullptr);
    Man()->RecommendLevel(7, nullptr);
    Man()->RemoveLevel(7, nullptr);
    Man()->FixWinRate();
    Man()->FixLikeRate();
    Man()->CancelRecommend();
    Man()->AddChallengeLevelCount(7, nullptr);
    Man()->AddLevelWinCount(7, nullptr);
    Man()->UpdateLeaderboard(12, nullptr);
    Man()->FetchLeaderboardList(LeaderboardType_InnerCountry, "FR", 50, true, nullptr);
    Man()->FetchMyLeaderboard(LeaderboardType_World, nullptr);
    // Seventeen calls were made above. A request is recorded before its reply is back, so the
    // count alone would not show that the client has finished.
    ASSERT_TRUE(RunUntil([&] { return Requests().size() == 17 && HttpManager::InFlight() == 0; }));

    struct Case {
        std::string path, body;
        bool signed_;
    };
    // Bodies are compared as text, so key order and spacing count as well as values. The signed
    // rows are those whose path contains "_auth"; the unsigned rows that have a token field send
    // it empty although a token is set.
    const std::vector<Case> expected = {
        {"/level_auth/upload", R"({"token":"tok","v":0,"content":"{\"width\":2}","playerName":"Ana"})", true},
        {"/level_auth/edit", R"({"token":"tok","v":0,"content":"c","playerName":"Ana","id":9})", true},
        {"/level/review_list", R"({"token":"","v":0})", false},
        {"/level_auth/my_list", R"({"token":"tok","v":0})", true},
        {"/level/list", R"({"limit":30,"type":3,"excludes":[3,5],"v":0})", false},
        {"/level/feedback", R"({"like":true,"levelId":7})", false},
        {"/tools/review", R"({"levelId":7,"approved":true,"deleted":false})", false},
        {"/tools/recommend", R"({"levelId":7,"v":0})", false},
        {"/level_auth/delete", R"({"token":"tok","v":0,"levelId":7})", true},
        {"/tools/fix_win_rate", R"({"token":"","v":0})", false},
        {"/tools/fix_like_rate", R"({"token":"","v":0})", false},
        {"/tools/cancel_recommend", R"({"token":"","v":0})", false},
        {"/level/challenge_count", R"({"levelId":7,"v":0})", false},
        {"/level/win_count", R"({"levelId":7,"v":0})", false},
        {"/leaderboard_auth/update", R"({"token":"tok","v":0,"starCount":12,"country":"DE"})", true},
        {"/leaderboard/list", R"({"token":"","v":0,"type":1,"count":50,"country":"FR","limit":true})", false},
        {"/leaderboard_auth/me", R"({"token":"tok","v":0,"type":2,"count":0,"country":"DE","limit":false})", true},
    };
    // Requests may arrive in another order than they were made, so they are looked up by path. The
    // seventeen paths all differ, so none overwrites another, and a path never requested yields an
    // empty record that fails the body check.
    std::map<std::string, Seen> byPath;
    for (const Seen& s : Requests()) byPath[s.path] = s;
    for (const Case& c : expected) {
        const Seen& s = byPath[c.path];
        EXPECT_EQ(s.body, c.body) << c.path;
        // The signature is the SHA-1 of the body with the secret directly behind it, without a
        // separator.
        EXPECT_EQ(s.checksum, c.signed_ ? Digest::Sha1Hex(c.body + "sec") : "") << c.path;
    }
}

TEST_F(HttpManTest, OneChangedCharacterOfTheBodyChangesItsChecksum) {
    Man()->secret = "sec";
    const std::string a = Man()->GetUrl(ProtocolName_UPLOAD_LEVEL, true, R"({"content":"a"})");
    const std::string b = Man()->GetUrl(ProtocolName_UPLOAD_LEVEL, true, R"({"content":"b"})");
    EXPECT_NE(a, b);
    // The hashed literal is the body followed by "sec", the secret set above.
    EXPECT_EQ(a, HttpMan::GetServerUrl() + "/level_auth/upload?checksum=" + Digest::Sha1Hex(R"({"content":"a"}sec)"));
    // Without a session the text alone is signed.
    Man()->secret.clear();
    EXPECT_THAT(Man()->GetUrl(ProtocolName_UPLOAD_LEVEL, true, "x"), ::testing::EndsWith(Digest::Sha1Hex("x")));
    // With signing off, the address has no query at all.
    EXPECT_EQ(Man()->GetUrl(ProtocolName_FETCH_LEVELS, false, "x"), HttpMan::GetServerUrl() + "/level/list");
}

TEST_F(HttpManTest, LogInSignsTheDeviceIdAndKeepsTheSessionOnlyFromAGoodReply) {
    struct Case {
        int status;
        std::string reply;
        bool ok;
        std::string token;
    };
    // The order matters: the first reply opens the session t1/s1, and each later one must fail and
    // leave it untouched. They cover an errno other than 0, missing data, status 500 around an
    // otherwise good body, and text that is not JSON.
    for (const Case& c : {Case{200, R"({"errno":0,"errmsg":"","data":{"playerId":41,"token":"t1","secret":"s1"}})", true, "t1"},
                          Case{200, R"({"errno":2,"errmsg":"bad checksum","data":{"playerId":1,"token":"x","secret":"y"}})", false, "t1"},
                          Case{200, R"({"errno":0,"errmsg":""})", false, "t1"},
                          Case{500, R"({"errno":0,"data":{"playerId":1,"token":"x","secret":"y"}})", false, "t1"},
                          Case{200, "<html>", false, "t1"}}) {
        Reply("/session/login", c.status, c.reply);
        // Empty until the callback has run, so a reported failure is not mistaken for a call still
        // waiting.
        std::optional<bool> outcome;
        Man()->Login("fb-token", [&](bool ok) { outcome = ok; });
        ASSERT_TRUE(RunUntil([&] { return outcome.has_value(); })) << c.reply;
        EXPECT_EQ(*outcome, c.ok) << c.reply;
        EXPECT_EQ(Man()->token, c.token) << c.reply;
        EXPECT_EQ(Man()->secret, "s1") << c.reply;
    }
    // The rejected replies that carry data name player 1, so 41 shows that they did not reach the
    // player record either.
    EXPECT_EQ(PlayerMan::Instance()->GetPlayerId(), 41);
    const Seen login = Requests().front();
    EXPECT_EQ(login.checksum, "");
    // Login does not sign its address. Its checksum travels inside the body and covers the device
    // id followed by the app secret.
    const std::string checksum = Digest::Sha1Hex("device-1app-secret");
    EXPECT_EQ(login.body, R"({"facebookToken":"fb-token","deviceId":"device-1","platform":3,"checksum":")" + checksum +
                              R"(","country":"DE","skinId":)" +
                              std::to_string(PlayerMan::Instance()->GetCurrentSkinId(ItemType_SKIN)) + "}");
}

TEST_F(HttpManTest, RepliesDecideTheOutcomeAndHandOverTheData) {
    // The level's content is JSON inside a JSON string, and "extra" is a key that must not disturb
    // the parsing.
    Reply("/level/list", 200,
          R"({"errno":5,"errmsg":"busy","data":[{"_id":8,"playerName":"Ana","content":"{\"width\":3,\"height\":4,\"bricks\":[],\"hints\":[]}","likeCount":2,"extra":1}]})");
    Reply("/tools/recommend", 200, R"({"errno":3,"errmsg":"no such level"})");
    Reply("/level_auth/delete", 503, R"({"errno":0,"errmsg":"fine"})");
    Reply("/level/feedback", 200, R"({"errno":"zero"})");
    // The outer optional tells whether the callback ran, the inner one whether it was handed a
    // list.
    std::optional<std::pair<bool, std::optional<LevelList>>> levels;
    std::optional<std::pair<bool, std::string>> recommend, remove;
    std::optional<bool> feedback;
    Man()->FetchLevels(LevelType_Newest, 30, [&](bool ok, const std::optional<LevelList>& list) { levels.emplace(ok, list); });
    Man()->RecommendLevel(8, [&](bool ok, const std::string& text) { recommend.emplace(ok, text); });
    Man()->RemoveLevel(8, [&](bool ok, const std::string& text) { remove.emplace(ok, text); });
    Man()->FeedBackLevel(8, true, [&](bool ok) { feedback = ok; });
    ASSERT_TRUE(RunUntil([&] { return levels && recommend && remove && feedback; }));

    EXPECT_FALSE(levels->first);   // errno 5, but the data still comes
    ASSERT_TRUE(levels->second.has_value());
    ASSERT_EQ(levels->second->size(), 1u);
    const ServerLevelConfig& level = levels->second->front();
    EXPECT_EQ(level._id, 8);
    EXPECT_EQ(level.likeCount, 2);
    // The content has no id of its own; the playable level takes 8 from the server record.
    std::optional<LevelConfig> playable = level.CreateLevelConfig();
    ASSERT_TRUE(playable);
    EXPECT_EQ(playable->id, 8);
    EXPECT_FALSE(ServerLevelConfig{.content = "not a level"}.CreateLevelConfig());

    // With status 200 the text is the server's errmsg. With status 503 the body is disregarded,
    // even its errno 0 and "fine", and a fixed text is handed over.
    EXPECT_EQ(*recommend, std::make_pair(false, std::string("no such level")));
    EXPECT_EQ(*remove, std::make_pair(false, std::string("network error!")));
    EXPECT_EQ(*feedback, false);   // not a result record
}

TEST_F(HttpManTest, SessionLeaderboardCallsSendNothingBeforeALogIn) {
    std::vector<bool> outcomes;
    Man()->UpdateLeaderboard(5, [&](bool ok, const std::optional<ServerStarCount>& stars) {
        outcomes.push_back(ok);
        EXPECT_FALSE(stars);
    });
    Man()->FetchMyLeaderboard(LeaderboardType_World, [&](bool ok, const std::optional<ServerLeaderboardConfig>& row) {
        outcomes.push_back(ok);
        EXPECT_FALSE(row);
    });
    // No frame has run yet, so both callbacks were called before their methods returned.
    EXPECT_THAT(outcomes, ElementsAre(false, false));
    EXPECT_EQ(HttpManager::InFlight(), 0u);
    // A few frames give a postponed request the chance to show itself before the list is checked.
    App::RunFrames(5);
    EXPECT_TRUE(Requests().empty());
}

TEST(ServerLeaderboardConfigTest, DisplayNameFallsBackToThePlayerNumber) {
    // A row without a name or a photo, as the two fallbacks need.
    ServerLeaderboardConfig row;
    row.id = 17;
    EXPECT_EQ(row.GetDisplayName(), "Player_17");
    EXPECT_FALSE(row.GetPlayerPhotoUrl());
    row.fn = "Ana";
    EXPECT_EQ(row.GetDisplayName(), "Ana");
}

}  // namespace
