/*
 * Checks the server's JSON protocol with hand-made requests over loopback, comparing the errno,
 * errmsg and data of the replies; the last test opens the SQLite store directly. In the fixture,
 * Login yields a token and a secret, Auth signs a body with them, and Upload uses Auth to add a
 * level. That level stays out of the public lists read by List until Approve has been called, and
 * an edit sends it back to wait again. Tests that need a different server configuration start
 * their own server instead of using the fixture.
 */
#include "tests/server/ServerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

using ::testing::ElementsAre;

namespace {

// Content comes back as the same text, so the list test compares it as a string.
const std::string kLevel = R"({"width":6,"height":8,"bricks":[{"x":1,"y":2,"id":3,"r":0,"g":0}],"hints":[{"x":1,"y":1,"d":2}]})";

class GameServerTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared: the server needs the store, and the client
    // needs the server's port. Reordering them would break this.
    GameServerTest() : server(*data.store, Options()), client(server.port) {}
    static GameServerOptions Options() {
        GameServerOptions o;
        o.appSecret = "app";
        // 102400 bytes, well below the 204800-byte body that must be answered with 413.
        o.maxBodyBytes = 100 * 1024;
        return o;
    }
    struct Session {
        std::string token, secret;
        int64_t playerId = 0;
    };
    // Fields missing from the answer become empty strings and 0, so a refused log-in shows up in
    // the checks that follow.
    Session Login(const std::string& device, const std::string& country = "DE") {
        Json d = client.Login(device, "app", country);
        return {d.value("token", ""), d.value("secret", ""), d.value("playerId", int64_t{0})};
    }
    // Entries in `fields` are added to the token and version, and replace them if they share a
    // name. The body is turned into text once, because the signature covers that exact text.
    Json Auth(const std::string& path, const Session& s, Json fields) {
        Json body{{"token", s.token}, {"v", 0}};
        for (auto& [k, v] : fields.items()) body[k] = v;
        return client.PostSigned(path, body.dump(), s.secret);
    }
    // The id is read from the first entry of the player's own list, so this relies on the newest
    // level coming first when a player has several.
    int64_t Upload(const Session& s, const std::string& name = "Ana") {
        EXPECT_EQ(Auth("/level_auth/upload", s, {{"content", kLevel}, {"playerName", name}})["errno"], 0);
        return Auth("/level_auth/my_list", s, Json::object())["data"][0]["_id"].get<int64_t>();
    }
    // Needs no session: the moderation paths go by the caller's address, and loopback is accepted
    // with the default options.
    void Approve(int64_t id) {
        EXPECT_EQ(client.Post("/tools/review", Json{{"levelId", id}, {"approved", true}, {"deleted", false}}.dump())["errno"], 0);
    }
    // Keeps the order of the reply, which the tests compare. A reply without data gives an empty
    // result.
    std::vector<int64_t> List(int type, std::vector<int64_t> excludes = {}) {
        Json reply = client.Post("/level/list", Json{{"limit", 30}, {"type", type}, {"excludes", excludes}, {"v", 0}}.dump());
        std::vector<int64_t> ids;
        for (const Json& l : reply["data"]) ids.push_back(l["_id"].get<int64_t>());
        return ids;
    }

    ServerData data;
    RunningServer server;
    RawClient client;
};

TEST_F(GameServerTest, LogInChecksTheDeviceChecksumAndGivesEachDeviceOnePlayer) {
    Session first = Login("device-a");
    EXPECT_EQ(first.token.size(), 32u);
    EXPECT_EQ(first.secret.size(), 32u);
    EXPECT_EQ(Login("device-a").playerId, first.playerId);   // the same device, the same player
    EXPECT_NE(Login("device-b").playerId, first.playerId);
    EXPECT_NE(Login("device-a").token, first.token);         // a fresh session each time

    // The checksum is taken from the device id alone, without the app secret, so the log-in must
    // fail.
    Json wrong{{"facebookToken", ""}, {"deviceId", "device-a"}, {"platform", 3},
               {"checksum", Digest::Sha1Hex("device-a")}, {"country", "DE"}, {"skinId", 1}};
    Json reply = client.Post("/session/login", wrong.dump());
    EXPECT_EQ(reply["errno"], ServerErrno_Unauthorised);
    EXPECT_FALSE(reply.contains("data"));

    // A social account follows its player to another device.
    Json social = client.Login("device-c", "app", "FR", "social-token");
    // Two devices that send the same social token get the same player id.
    EXPECT_EQ(client.Login("device-d", "app", "FR", "social-token")["playerId"], social["playerId"]);
}

TEST_F(GameServerTest, SessionPathsRefuseAnUnknownTokenOrAWrongChecksum) {
    Session s = Login("device-a");
    const std::string body = Json{{"token", s.token}, {"v", 0}}.dump();
    struct Case {
        std::string query, body;
        int errno_;
    };
    // The first case is correct and must pass, which shows that the others fail only for what they
    // change. A valid checksum is the SHA-1 of the body followed by the session secret.
    for (const Case& c : {Case{"?checksum=" + Digest::Sha1Hex(body + s.secret), body, 0},
                          Case{"", body, ServerErrno_Unauthorised},
                          Case{"?checksum=" + Digest::Sha1Hex(body), body, ServerErrno_Unauthorised},
                          // The signature covers the exact text: one more blank breaks it.
                          Case{"?checksum=" + Digest::Sha1Hex(body + s.secret), body + " ", ServerErrno_Unauthorised},
                          Case{"?checksum=x", R"({"token":"nobody","v":0})", ServerErrno_Unauthorised},
                          Case{"?checksum=x", R"({"token":"","v":0})", ServerErrno_Unauthorised}}) {
        EXPECT_EQ(client.Post("/level_auth/my_list" + c.query, c.body)["errno"], c.errno_) << c.query << c.body;
    }
}

TEST_F(GameServerTest, BadInputIsAClearErrorNeverACrash) {
    Session s = Login("device-a");
    struct Case {
        std::string path, body;
        // Most refusals arrive as HTTP 200 with a non-zero errno. In this table only the unknown
        // path and the oversized body change the HTTP status.
        int http, errno_;
        std::string errmsg;
    };
    const std::string huge(200 * 1024, 'x');
    // The exact message shows which check answered. Types are strict: "30" is not taken as a
    // number, nor 1 as true. Type 0 lies within 0 to 7 but is still refused here, because it needs
    // a session.
    for (const Case& c : {
             Case{"/level/list", "not json", 200, 1, "the body must be a JSON object"},
             Case{"/level/list", "[1,2]", 200, 1, "the body must be a JSON object"},
             Case{"/level/list", R"({"limit":30,"type":3,"v":0})", 200, 1, "\"excludes\" must be a list of at most 10000 ids"},
             Case{"/level/list", R"({"limit":"30","type":3,"excludes":[],"v":0})", 200, 1, "\"limit\" must be a whole number"},
             Case{"/level/list", R"({"limit":30,"type":9,"excludes":[],"v":0})", 200, 1, "\"type\" must be between 0 and 7"},
             Case{"/level/list", R"({"limit":30,"type":0,"excludes":[],"v":0})", 200, 1,
                  "a player's own levels come from /level_auth/my_list"},
             Case{"/level/list", R"({"limit":30,"type":3,"excludes":["1"],"v":0})", 200, 1, "\"excludes\" must hold whole numbers"},
             Case{"/level/feedback", R"({"like":1,"levelId":1})", 200, 1, "\"like\" must be true or false"},
             Case{"/level/win_count", R"({"levelId":999,"v":0})", 200, 3, "no such level"},
             Case{"/leaderboard/list", R"({"token":"","v":0,"type":1,"count":5,"country":"","limit":true})", 200, 1,
                  "\"country\" must not be empty"},
             Case{"/leaderboard/list", R"({"token":"","v":0,"type":0,"count":5,"country":"D'E","limit":true})", 200, 1,
                  "\"country\" must be a country code"},
             Case{"/profile/get", "{}", 404, 1, "unknown path"},
             Case{"/level/list", huge, 413, 1, "body too large"},
         }) {
        // Failure messages show at most 80 characters, which keeps the huge body out of the log.
        Json reply = client.Post(c.path, c.body);
        EXPECT_EQ(reply["http"], c.http) << c.path << " " << c.body.substr(0, 80);
        EXPECT_EQ(reply["errno"], c.errno_) << c.path << " " << c.body.substr(0, 80);
        EXPECT_EQ(reply["errmsg"], c.errmsg) << c.path << " " << c.body.substr(0, 80);
    }
    // A level's content must read as a level.
    for (const std::string& content : {std::string("{}"), std::string("[]"), std::string("not json"),
                                       std::string(R"({"width":0,"height":8,"bricks":[],"hints":[]})"),
                                       std::string(R"({"width":6,"height":8,"bricks":[1],"hints":[]})"),
                                       std::string(R"({"width":6,"height":8,"bricks":[{"x":"1"}],"hints":[]})")}) {
        // The content travels as a string inside the request, so the outer JSON and the signature
        // are valid and only the level text is at fault.
        Json reply = Auth("/level_auth/upload", s, {{"content", content}, {"playerName", "Ana"}});
        EXPECT_EQ(reply["errno"], ServerErrno_BadRequest) << content;
    }
    // The level itself is valid here, so the refusal can only come from the 65-character name.
    EXPECT_EQ(Auth("/level_auth/upload", s, {{"content", kLevel}, {"playerName", std::string(65, 'n')}})["errno"],
              ServerErrno_BadRequest);
    // None of the refused uploads left a level behind.
    EXPECT_TRUE(Auth("/level_auth/my_list", s, Json::object())["data"].empty());
}

TEST_F(GameServerTest, OnlyTheAuthorEditsOrDeletesAndEditsWaitForApprovalAgain) {
    Session ana = Login("device-a"), bo = Login("device-b");
    const int64_t id = Upload(ana);
    Approve(id);
    EXPECT_THAT(List(3), ElementsAre(id));

    // Bo's session and signature are valid, so the answer is Forbidden, not Unauthorised.
    EXPECT_EQ(Auth("/level_auth/edit", bo, {{"content", kLevel}, {"playerName", "Bo"}, {"id", id}})["errno"], ServerErrno_Forbidden);
    EXPECT_EQ(Auth("/level_auth/delete", bo, {{"levelId", id}})["errno"], ServerErrno_Forbidden);
    EXPECT_EQ(Auth("/level_auth/edit", ana, {{"content", kLevel}, {"playerName", "Ana 2"}, {"id", id}})["errno"], 0);
    EXPECT_TRUE(List(3).empty());   // back in the review queue
    EXPECT_EQ(client.Post("/level/review_list", R"({"token":"","v":0})")["data"][0]["playerName"], "Ana 2");
    // Approved again so that the empty list after the delete is due to the delete and not to a
    // missing approval.
    Approve(id);
    EXPECT_EQ(Auth("/level_auth/delete", ana, {{"levelId", id}})["errno"], 0);
    EXPECT_TRUE(List(3).empty());
    EXPECT_TRUE(Auth("/level_auth/my_list", ana, Json::object())["data"].empty());
    // A deleted level is reported as not found, even to its author.
    EXPECT_EQ(Auth("/level_auth/delete", ana, {{"levelId", id}})["errno"], ServerErrno_NotFound);
}

TEST_F(GameServerTest, EachListIsOrderedAsItsNameSays) {
    Session s = Login("device-a");
    // Five approved levels with plays, wins and likes of their own; one left waiting.
    struct Made {
        int plays, wins, likes;
    };
    // Win rates are 0.9, 0.1, none, 0.5 and 0.5. The equal values are deliberate test input:
    // ids[3] and ids[4] tie on win rate, ids[0] and ids[1] on plays, ids[2] and ids[4] on likes.
    const std::vector<Made> made = {{10, 9, 1}, {10, 1, 5}, {0, 0, 0}, {4, 2, 3}, {20, 10, 0}};
    std::vector<int64_t> ids;
    for (const Made& m : made) {
        const int64_t id = Upload(s);
        Approve(id);
        // Each post adds one to the counter, so the loops bring the level to the numbers in its
        // row.
        for (int i = 0; i < m.plays; ++i) client.Post("/level/challenge_count", Json{{"levelId", id}, {"v", 0}}.dump());
        for (int i = 0; i < m.wins; ++i) client.Post("/level/win_count", Json{{"levelId", id}, {"v", 0}}.dump());
        for (int i = 0; i < m.likes; ++i) client.Post("/level/feedback", Json{{"like", true}, {"levelId", id}}.dump());
        ids.push_back(id);
    }
    Upload(s);   // not approved: in no list
    EXPECT_EQ(client.Post("/tools/recommend", Json{{"levelId", ids[3]}, {"v", 0}}.dump())["errno"], 0);

    EXPECT_THAT(List(3), ElementsAre(ids[4], ids[3], ids[2], ids[1], ids[0]));   // newest
    // Likes are 5, 3, 1, 0, 0. In this tie, as in the ones below, the newer level comes first.
    EXPECT_THAT(List(2), ElementsAre(ids[1], ids[3], ids[0], ids[4], ids[2]));   // most liked
    EXPECT_THAT(List(5), ElementsAre(ids[4], ids[1], ids[0], ids[3], ids[2]));   // most played
    // Rates run 0.1, 0.5, 0.5, 0.9. ids[2] has no plays and so no rate, which keeps it out of this
    // list and the next.
    EXPECT_THAT(List(6), ElementsAre(ids[1], ids[4], ids[3], ids[0]));           // hardest: lowest win rate, played only
    EXPECT_THAT(List(4), ElementsAre(ids[0], ids[4], ids[3], ids[1]));           // relax: the easiest first
    EXPECT_THAT(List(1), ElementsAre(ids[3]));                                   // recommended
    // Compared without order: only which levels remain after the exclusions matters.
    EXPECT_THAT(List(7, {ids[0], ids[1], ids[2]}), ::testing::UnorderedElementsAre(ids[3], ids[4]));
    // Exclusions leave gaps but keep the order: 4, 3, 2, 1, 0 without 4 and 2 is 3, 1, 0.
    EXPECT_THAT(List(3, {ids[4], ids[2]}), ElementsAre(ids[3], ids[1], ids[0]));
    // Takes no level id: it clears every recommendation and reports how many there were, here the
    // one set above.
    EXPECT_EQ(client.Post("/tools/cancel_recommend", R"({"token":"","v":0})")["errmsg"], "1 levels no longer recommended");
    EXPECT_TRUE(List(1).empty());

    Json first = client.Post("/level/list", R"({"limit":1,"type":2,"excludes":[],"v":0})")["data"][0];
    // Comparing the whole text also catches an extra or missing field. The creation time is copied
    // from the reply because it cannot be known beforehand.
    EXPECT_EQ(first.dump(), Json({{"_id", ids[1]}, {"playerId", s.playerId}, {"playerName", "Ana"}, {"content", kLevel},
                                 {"likeCount", 5}, {"challengeCount", 10}, {"winCount", 1},
                                 {"createdAt", first["createdAt"]}, {"deleted", false}, {"approved", true}})
                                .dump());
}

TEST_F(GameServerTest, LeaderboardsRankPlayersCountriesAndTheAskingPlayer) {
    struct Player {
        std::string device, country;
        int stars;
    };
    std::vector<Session> sessions;
    // Totals per country are DE 30 + 50 = 80, FR 50 + 5 = 55 and IT 70.
    for (const Player& p : {Player{"a", "DE", 30}, Player{"b", "DE", 50}, Player{"c", "FR", 50}, Player{"d", "FR", 5},
                            Player{"e", "IT", 70}}) {
        sessions.push_back(Login(p.device, p.country));
        Json reply = Auth("/leaderboard_auth/update", sessions.back(), {{"starCount", p.stars}, {"country", p.country}});
        EXPECT_EQ(reply["data"]["starCount"], p.stars);
    }
    // Turns each row into country:stars#rank, so one string per row checks all three. The request
    // carries no session.
    auto board = [&](int type, const std::string& country, int count) {
        std::vector<std::string> rows;
        Json body{{"token", ""}, {"v", 0}, {"type", type}, {"count", count}, {"country", country}, {"limit", true}};
        Json reply = client.Post("/leaderboard/list", body.dump());
        // ADD_FAILURE, because the fatal ASSERT macros cannot be used in a lambda that returns a
        // value.
        if (!reply.contains("data")) ADD_FAILURE() << body.dump() << " -> " << reply.dump();
        for (const Json& r : reply["data"])
            rows.push_back(r["c"].get<std::string>() + ":" + std::to_string(r["s"].get<int>()) + "#" +
                           std::to_string(r["r"].get<int>()));
        return rows;
    };
    // The count of 4 cuts off the player with 5 stars. The two players with 50 share rank 2, and
    // the next rank is 4, not 3.
    EXPECT_THAT(board(2, "", 4), ElementsAre("IT:70#1", "DE:50#2", "FR:50#2", "DE:30#4"));
    // Ranks start again at 1 within one country.
    EXPECT_THAT(board(1, "FR", 10), ElementsAre("FR:50#1", "FR:5#2"));
    EXPECT_THAT(board(0, "", 10), ElementsAre("DE:80#1", "IT:70#2", "FR:55#3"));

    // A player who moves takes their stars to the new country.
    Auth("/leaderboard_auth/update", sessions[3], {{"starCount", 25}, {"country", "IT"}});
    // The update replaces the player's 5 stars in FR with 25 in IT: FR drops to 55 - 5 = 50 and IT
    // rises to 70 + 25 = 95.
    EXPECT_THAT(board(0, "", 10), ElementsAre("IT:95#1", "DE:80#2", "FR:50#3"));

    auto me = [&](int type) { return Auth("/leaderboard_auth/me", sessions[0], {{"type", type}, {"count", 0}, {"country", "DE"}, {"limit", false}})["data"]; };
    // After the move the world order is 70, 50, 50, 30, 25, so the player with 30 is fourth.
    EXPECT_EQ(me(2)["r"], 4);
    EXPECT_EQ(me(2)["ms"], 30);
    EXPECT_EQ(me(2)["id"], sessions[0].playerId);
    EXPECT_EQ(me(1)["r"], 2);
    // On the country board the row is the player's country: DE is second with 80, behind IT with
    // 95.
    EXPECT_EQ(me(0)["r"], 2);
    EXPECT_EQ(me(0)["s"], 80);
    EXPECT_EQ(Auth("/leaderboard_auth/update", sessions[0], {{"starCount", -1}, {"country", "DE"}})["errno"], ServerErrno_BadRequest);
}

TEST(GameServerOperators, ModerationAnswersOperatorAddressesOnly) {
    ServerData data;
    GameServerOptions options;
    // This list replaces the default one, so loopback is no longer an operator address.
    options.operators = {"10.0.0.9"};
    RunningServer server(*data.store, options);
    RawClient client(server.port);
    for (const std::string path : {"/tools/review", "/tools/recommend", "/tools/cancel_recommend", "/tools/fix_win_rate",
                                   "/tools/fix_like_rate"}) {
        // The store holds no level 1, yet the answer is Forbidden and not "no such level": the
        // address is checked before the level is looked up.
        Json reply = client.Post(path, R"({"levelId":1,"approved":true,"deleted":false,"v":0})");
        EXPECT_EQ(reply["errno"], ServerErrno_Forbidden) << path;
        EXPECT_EQ(reply["errmsg"], "the moderation tools answer operator addresses only") << path;
    }
}

TEST(SqliteStoreTest, ReopensItsFileInWalModeWithItsData) {
    TempFolder dir;
    std::string error;
    int64_t id = 0;
    {
        // The inner scope destroys this store before the second one opens the same folder, so the
        // level must come from the file.
        auto store = OpenSqliteStore(dir.path, error);
        ASSERT_TRUE(store) << error;
        // The store takes "{}" as content although an upload request with it is refused: the check
        // on level text belongs to the request handling, not to the store.
        id = store->AddLevel(store->LoginPlayer("device", "", "DE", 0), "Ana", "{}");
    }
    auto store = OpenSqliteStore(dir.path, error);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(store->GetLevel(id));
    EXPECT_EQ(store->GetLevel(id)->playerName, "Ana");
    EXPECT_TRUE(std::filesystem::exists(dir.path + "/mirelo-server.db"));

    // A plain connection of its own asks for the mode. WAL is recorded in the database file, so it
    // is visible here without any setting.
    sqlite3* db = nullptr;
    sqlite3_open((dir.path + "/mirelo-server.db").c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // The text belongs to the statement, so it has to be compared before sqlite3_finalize.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(s);
    sqlite3_close(db);
}

}  // namespace
