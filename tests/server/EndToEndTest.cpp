// The game's own client against the real server on loopback, as two players would use it.
#include "engine/platform/HttpClient.h"
#include "engine/platform/Prefs.h"
#include "game/config/ConfigMan.h"
#include "game/online/HttpMan.h"
#include "game/player/PlayerMan.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/game/TestGame.h"
#include "tests/server/ServerFixture.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const std::string kLevel = R"({"width":6,"height":8,"bricks":[{"x":1,"y":2,"id":3,"r":0,"g":0}],"hints":[]})";
const std::string kEdited = R"({"width":7,"height":9,"bricks":[],"hints":[{"x":0,"y":0,"d":1}]})";

// Shares one running server between the test and the game's singletons. The client answers through
// callbacks, so each helper starts a request, pumps frames until the answer is in, and returns a
// copy of it.
class EndToEndTest : public TestGame {
protected:
    // The address is set last, because the port is known only once the server runs.
    void SetUp() override {
        TestGame::SetUp();
        GameServerOptions options;
        options.appSecret = "app-secret";
        server = std::make_unique<RunningServer>(*data.store, options);
        PointAt(*server);
    }
    // The game is torn down while its server still exists.
    void TearDown() override {
        TestGame::TearDown();
        server.reset();
    }
    // The secret must equal the server's appSecret, or log-ins signed with it are refused.
    static void PointAt(const RunningServer& s) {
        ConfigMan::Instance()->serverConfig.release = {"http://127.0.0.1", std::to_string(s.port), "app-secret"};
    }
    static HttpMan* Man() { return HttpMan::Instance(); }
    // Runs game frames until the callback filled `answer`.
    template <class T>
    const T& Await(std::optional<T>& answer) {
        // If the answer never comes, this records a failure and returns an empty default, so the
        // caller never reads an empty optional. The reference otherwise points into `answer` and
        // lives only as long as it does.
        EXPECT_TRUE(PumpUntil([&] { return answer.has_value(); }, [] { App::RunFrames(1); }));
        static const T none{};
        return answer ? *answer : none;
    }
    // The device id decides which player logs in, so a test changes player by calling this with
    // another device.
    bool LogIn(const std::string& device) {
        Prefs::SetString("deviceId", device);
        std::optional<bool> ok;
        Man()->Login("", [&](bool success) { ok = success; });
        return Await(ok);
    }
    // A failed call also fills `list`, with an empty one; otherwise Await would keep waiting for
    // an answer that had already come.
    LevelList MyLevels() {
        std::optional<LevelList> list;
        Man()->FetchMyLevels([&](bool ok, const std::optional<LevelList>& l) { list = ok && l ? *l : LevelList{}; });
        return Await(list);
    }
    LevelList Levels(LevelType type) {
        std::optional<LevelList> list;
        Man()->FetchLevels(type, 30, [&](bool ok, const std::optional<LevelList>& l) { list = ok && l ? *l : LevelList{}; });
        return Await(list);
    }
    // `call` receives the callback and must pass it to a request. The callback writes to a local
    // by reference, so Await has to finish before this returns.
    template <class Call>
    std::pair<bool, std::string> Message(Call call) {
        std::optional<std::pair<bool, std::string>> answer;
        call([&](bool ok, const std::string& text) { answer.emplace(ok, text); });
        return Await(answer);
    }
    template <class Call>
    bool Outcome(Call call) {
        std::optional<bool> answer;
        call([&](bool ok) { answer = ok; });
        return Await(answer);
    }

    // Declared before `server`, so the store it runs on is destroyed after it.
    ServerData data;
    std::unique_ptr<RunningServer> server;
};

// The steps build on each other: one level goes from upload through edit, approval and play to
// deletion, and the player logged in at each step decides what is allowed.
TEST_F(EndToEndTest, TwoPlayersShareALevelAndMeetOnTheLeaderboards) {
    // Both values are set before the log-in and come back later: the country in the leaderboard
    // rows, the name on the uploaded level.
    Prefs::SetString("country", "DE");
    PlayerMan::Instance()->player.playerName = "Ana";
    // The author logs in, uploads, sees it in their list and edits it.
    ASSERT_TRUE(LogIn("device-ana"));
    // Kept because the next log-in replaces the id in PlayerMan, while the leaderboard checks
    // still need this one.
    const int ana = PlayerMan::Instance()->GetPlayerId();
    EXPECT_GT(ana, 0);
    EXPECT_TRUE(Outcome([&](auto cb) { Man()->UploadLevel(kLevel, cb); }));
    LevelList mine = MyLevels();
    ASSERT_EQ(mine.size(), 1u);
    const int id = mine[0]._id;
    EXPECT_EQ(mine[0].content, kLevel);
    EXPECT_EQ(mine[0].playerName, "Ana");
    EXPECT_FALSE(mine[0].approved);
    EXPECT_TRUE(Outcome([&](auto cb) { Man()->EditLevel(kEdited, id, cb); }));
    // at(0) throws on an empty list, which fails the test instead of reading past the end.
    EXPECT_EQ(MyLevels().at(0).content, kEdited);
    EXPECT_TRUE(Levels(LevelType_Newest).empty());   // not approved yet

    // A moderator on an address the server does not trust is refused; from loopback it approves.
    {
        // Runs on the same store with the same secret, so the operator list is the only
        // difference. Requests come from loopback, which is not 10.0.0.9.
        GameServerOptions strangers;
        strangers.appSecret = "app-secret";
        strangers.operators = {"10.0.0.9"};
        RunningServer other(*data.store, strangers);
        PointAt(other);
        EXPECT_EQ(Message([&](auto cb) { Man()->ReviewLevel(id, true, false, cb); }),
                  std::make_pair(false, std::string("the moderation tools answer operator addresses only")));
        HttpClient::Get().Reset();   // drop the kept connection before that server goes
        PointAt(*server);
    }
    EXPECT_EQ(Message([&](auto cb) { Man()->ReviewLevel(id, true, false, cb); }), std::make_pair(true, std::string("approved")));
    EXPECT_EQ(Message([&](auto cb) { Man()->RecommendLevel(id, cb); }), std::make_pair(true, std::string("recommended")));

    // A second device finds it, plays it, wins it and likes it.
    ASSERT_TRUE(LogIn("device-bo"));
    EXPECT_NE(PlayerMan::Instance()->GetPlayerId(), ana);
    LevelList newest = Levels(LevelType_Newest);
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest[0]._id, id);
    // Checked first because the next line dereferences the result.
    ASSERT_TRUE(newest[0].CreateLevelConfig());
    EXPECT_EQ(newest[0].CreateLevelConfig()->id, id);
    EXPECT_TRUE(Outcome([&](auto cb) { Man()->AddChallengeLevelCount(id, cb); }));
    EXPECT_TRUE(Outcome([&](auto cb) { Man()->AddLevelWinCount(id, cb); }));
    EXPECT_TRUE(Outcome([&](auto cb) { Man()->FeedBackLevel(id, true, cb); }));
    // Copied, not bound to a reference: the list is a temporary that is gone after this statement.
    // Each counter went from 0 to 1 through one call above.
    const ServerLevelConfig counted = Levels(LevelType_LikeSort).at(0);
    EXPECT_EQ(counted.likeCount, 1);
    EXPECT_EQ(counted.challengeCount, 1);
    EXPECT_EQ(counted.winCount, 1);
    EXPECT_EQ(Levels(LevelType_Recommend).size(), 1u);
    // Played levels are left out of the next list.
    PlayerMan::Instance()->player.playedChallengeList = std::vector<int32_t>{id};
    EXPECT_TRUE(Levels(LevelType_Newest).empty());
    // Only its author removes it.
    EXPECT_EQ(Message([&](auto cb) { Man()->RemoveLevel(id, cb); }),
              std::make_pair(false, std::string("only its author deletes a level")));

    // Stars: both players post theirs and read the boards.
    std::optional<std::pair<bool, int>> stars;
    // -1 stands for an answer without a star count, so a bare success cannot pass as 12.
    Man()->UpdateLeaderboard(12, [&](bool ok, const std::optional<ServerStarCount>& s) { stars.emplace(ok, s ? s->starCount : -1); });
    EXPECT_EQ(Await(stars), std::make_pair(true, 12));
    ASSERT_TRUE(LogIn("device-ana"));
    // Without this, Await would return at once with the old pair of true and 12.
    stars.reset();
    Man()->UpdateLeaderboard(40, [&](bool ok, const std::optional<ServerStarCount>& s) { stars.emplace(ok, s ? s->starCount : -1); });
    EXPECT_EQ(Await(stars), std::make_pair(true, 40));

    std::optional<LeaderboardRows> world;
    Man()->FetchLeaderboardList(LeaderboardType_World, "", 10, true,
                                [&](bool ok, const std::optional<LeaderboardRows>& rows) { world = ok && rows ? *rows : LeaderboardRows{}; });
    // Refers into `world`, which must stay in scope while the rows are read.
    const LeaderboardRows& rows = Await(world);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].GetPlayerId(), ana);
    EXPECT_EQ(rows[0].GetStarCount(), 40);
    EXPECT_EQ(rows[0].GetRank(), 1);
    // The board name is built from the player id, not from the name given with the level.
    EXPECT_EQ(rows[0].GetDisplayName(), "Player_" + std::to_string(ana));
    EXPECT_EQ(rows[1].GetStarCount(), 12);
    EXPECT_EQ(rows[1].GetCountry(), "DE");

    std::optional<ServerLeaderboardConfig> me;
    Man()->FetchMyLeaderboard(LeaderboardType_Country,
                              [&](bool ok, const std::optional<ServerLeaderboardConfig>& row) { me = ok && row ? *row : ServerLeaderboardConfig{}; });
    const ServerLeaderboardConfig& country = Await(me);
    EXPECT_EQ(country.GetCountry(), "DE");
    // The row belongs to the country: 12 + 40 = 52 from both players. The asking player's own 40
    // is a separate field.
    EXPECT_EQ(country.GetStarCount(), 52);
    EXPECT_EQ(country.GetRank(), 1);
    EXPECT_EQ(country.GetMyStarCount(), 40);

    // The author removes it for good.
    EXPECT_EQ(Message([&](auto cb) { Man()->RemoveLevel(id, cb); }), std::make_pair(true, std::string("deleted")));
    EXPECT_TRUE(MyLevels().empty());
}

// The binary: started with one command, it keeps every acknowledged write across a SIGTERM.
TEST(ServerProcessTest, StopsCleanlyOnSigtermAndKeepsWhatItAcknowledged) {
    TempFolder dir;
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child writes its standard output into the pipe, where the test reads the port.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string binary = std::string(MIRELO_BINARY_DIR) + "/mirelo-server";
    // Port 0 lets the system pick a free one. `args` must outlive the spawn call, because argv
    // only points into its strings.
    std::vector<std::string> args = {binary, "--data-dir", dir.path, "--port", "0"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // This is the child's whole environment; nothing is inherited from the test.
    std::vector<std::string> env = {"MIRELO_SERVER_SECRET=proc-secret"};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, not -1.
    ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // If the parent kept this end open, fgets would never see end of file when the child dies
    // before printing, and the test would hang.
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char first[128] = {};
    // Blocks until the server reports its port, so no request is sent too early.
    ASSERT_TRUE(fgets(first, sizeof first, lines));
    int port = 0;
    ASSERT_EQ(std::sscanf(first, "listening on 127.0.0.1:%d", &port), 1) << first;

    RawClient client(port);
    Json session = client.Login("device-p", "proc-secret");
    ASSERT_TRUE(session.contains("token"));
    Json upload{{"token", session["token"]}, {"v", 0}, {"content", kLevel}, {"playerName", "P"}};
    EXPECT_EQ(client.PostSigned("/level_auth/upload", upload.dump(), session["secret"].get<std::string>())["errno"], 0);

    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // False if the signal itself killed the process, so the server has to handle SIGTERM and exit
    // with 0.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Closed only after the exit: with no reader left, a late line from the server would raise
    // SIGPIPE in it.
    fclose(lines);

    std::string error;
    // Opened after the process has ended, so the level can only come from what it left on disk. It
    // was never approved, so it is in the review queue.
    auto store = OpenSqliteStore(dir.path, error);
    ASSERT_TRUE(store) << error;
    ASSERT_EQ(store->ReviewQueue(10).size(), 1u);
    EXPECT_EQ(store->ReviewQueue(10)[0].content, kLevel);
}

}  // namespace
