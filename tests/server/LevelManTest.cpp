// The challenge-level client of the game, headless, against the real server on loopback.
#include "game/online/LevelMan.h"

#include "tests/server/OnlineGameFixture.h"

#include <gmock/gmock.h>

namespace {

// The upload test compares the stored content with this whole text, so it also shows that a level
// passes through client and server unchanged, character for character.
const std::string kLevel = R"({"width":6,"height":8,"bricks":[{"x":1,"y":2,"id":3,"r":0,"g":0}],"hints":[]})";

// Adds three shortcuts to the online fixture. The tests drive the client through Levels() and then
// look at both ends: the player's record and notices in the game, and the rows in the server's
// store.
class LevelManTest : public OnlineGameTest {
protected:
    static LevelMan* Levels() { return LevelMan::Instance(); }
    // Approved levels by another player, newest last.
    std::vector<int64_t> Publish(int count) {
        // Goes straight to the store and not over HTTP, so publishing leaves no request behind
        // that could disturb the in-flight counts the tests check.
        const int64_t author = data.store->LoginPlayer("author-device", "", "FR", 1);
        std::vector<int64_t> ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(data.store->AddLevel(author, "Bo", kLevel));
            // Adding a level does not approve it. The two flags are approved and deleted, so this
            // makes the level one that the public lists may show.
            data.store->SetReview(ids.back(), true, false);
        }
        // The order is the order of adding. With Publish(2), ids[1] is the newest and comes first
        // in the newest list.
        return ids;
    }
    // Runs the log-in chain to its end.
    std::optional<bool> LogIn(const std::function<void()>& whileWaiting = {}) {
        // Stays empty if the chain never answers. Callers therefore compare with an optional
        // holding true or false, which keeps "failed" apart from "no answer".
        std::optional<bool> outcome;
        Levels()->TryLogin([&](bool ok) { outcome = ok; }, false);
        // Runs once, after TryLogin has returned and before the first frame is pumped. A test uses
        // this moment to play the SDK's answer, which nobody else sends here.
        if (whileWaiting) whileWaiting();
        RunUntil([&] { return outcome.has_value(); });
        return outcome;
    }
};

TEST_F(LevelManTest, ASecondFetchInFlightIsDroppedAndTheListIsReadToItsEnd) {
    const std::vector<int64_t> ids = Publish(2);
    int first = 0, second = 0;
    std::optional<LevelList> got;
    Levels()->FetchLevels(LevelType_Newest, [&](bool ok, const std::optional<LevelList>& list) {
        ++first;
        EXPECT_TRUE(ok);
        got = list;
    });
    // Called before a frame has run, so the first request cannot have been handled yet and the two
    // calls really overlap.
    Levels()->FetchLevels(LevelType_Newest, [&](bool, const std::optional<LevelList>&) { ++second; });
    EXPECT_TRUE(Levels()->IsFetching(LevelType_Newest));
    EXPECT_FALSE(Levels()->IsFetching(LevelType_Random));
    EXPECT_EQ(HttpManager::InFlight(), 1u) << "one request";
    ASSERT_TRUE(RunUntil([&] { return first > 0 && HttpManager::InFlight() == 0; }));
    // Spare frames for a callback that should not come. Without them a late second call could
    // arrive after the check and go unnoticed.
    App::RunFrames(10);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "the dropped fetch never calls back";
    EXPECT_FALSE(Levels()->IsFetching(LevelType_Newest));
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), 2u);
    ASSERT_NE(Levels()->GetLevelConfigs(LevelType_Newest), nullptr);
    EXPECT_EQ(Levels()->GetLevelConfigs(LevelType_Newest)->size(), 2u);
    // A list that was never fetched is a null pointer, not an empty list, so callers have to check
    // before they use it.
    EXPECT_EQ(Levels()->GetLevelConfigs(LevelType_Random), nullptr);

    // The newest first; past the end there is no level and no next challenge.
    struct Case {
        LevelType type;
        int idx;
        std::optional<int64_t> id;
    };
    // Two levels give valid indexes 0 and 1. Index 0 is ids[1], the newer one, index 1 is ids[0],
    // and index 2 is the first past the end. The random list was never fetched, so even its index
    // 0 has no level.
    for (const Case& c : {Case{LevelType_Newest, 0, ids[1]}, Case{LevelType_Newest, 1, ids[0]},
                          Case{LevelType_Newest, 2, std::nullopt}, Case{LevelType_Random, 0, std::nullopt}}) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.idx);
        Levels()->ChooseLevelType(c.type, c.idx);
        EXPECT_TRUE(Levels()->IsPlayingChallenge());
        // The answer concerns the chosen index itself: at index 1 of two levels it is still true,
        // although no level follows.
        EXPECT_EQ(Levels()->HasNextChallenge(), c.id.has_value());
        const auto current = Levels()->GetCurrentLevelConfig();
        EXPECT_EQ(current ? std::optional<int64_t>(current->_id) : std::nullopt, c.id);
    }
    // Starts at the last level. Moving on leads from index 1 to index 2, which is past the end, so
    // the answer turns from true to false.
    Levels()->ChooseLevelType(LevelType_Newest, 1);
    Levels()->EnterNextLevel();
    EXPECT_FALSE(Levels()->HasNextChallenge());
    Levels()->ChooseNormalLevel();
    EXPECT_FALSE(Levels()->IsPlayingChallenge());

    // A failed fetch keeps the list it had and reports (false, absent); the type is free again.
    StopServer();
    // The outer optional tells "not called yet" from "called with (false, false)", which a plain
    // pair of bools could not do.
    std::optional<std::pair<bool, bool>> failed;
    Levels()->FetchLevels(LevelType_Newest, [&](bool ok, const std::optional<LevelList>& list) {
        failed.emplace(ok, list.has_value());
    });
    ASSERT_TRUE(RunUntil([&] { return failed.has_value(); }));
    EXPECT_EQ(*failed, std::make_pair(false, false));
    EXPECT_EQ(Levels()->GetLevelConfigs(LevelType_Newest)->size(), 2u);
    EXPECT_FALSE(Levels()->IsFetching(LevelType_Newest));
}

TEST_F(LevelManTest, LoggedInWithABoundAccountTheLogInEndsAtOnceWithoutARequest) {
    // Two things make the early exit possible: a session token, and a player name in the record
    // that marks the account as bound.
    HttpMan::Instance()->token = "session";
    Record().playerName = "Ana";
    std::optional<bool> outcome;
    Levels()->TryLogin([&](bool ok) { outcome = ok; }, true);
    // No frame has run since the call, so the callback must have been made from inside TryLogin.
    EXPECT_EQ(outcome, std::optional<bool>(true));
    EXPECT_EQ(HttpManager::InFlight(), 0u);
    EXPECT_TRUE(Bridge()->CallsOf("facebookLogin").empty());
}

TEST_F(LevelManTest, ASocialLogInThatSucceedsBindsTheAccountOnTheServerAndInTheRecord) {
    const auto outcome = LogIn([&] {
        // The request to the SDK must go out during TryLogin itself. A failed assertion here
        // leaves only the lambda, and no answer is then sent.
        ASSERT_EQ(Bridge()->CallsOf("facebookLogin").size(), 1u);
        Bridge()->SendCallback("onFacebookLoginResponse",
                               R"({"success":true,"errorMsg":"","id":"fb-7","token":"fb-token","email":"ana@example.org","name":"Ana"})");
    });
    ASSERT_EQ(outcome, std::optional<bool>(true));
    EXPECT_EQ(Record().playerName, std::optional<std::string>("Ana"));
    EXPECT_EQ(Record().playerEmail, std::optional<std::string>("ana@example.org"));
    EXPECT_EQ(Record().fbId, std::optional<std::string>("fb-7"));
    EXPECT_EQ(Record().token, std::optional<std::string>("fb-token"));
    EXPECT_TRUE(HttpMan::Instance()->IsLogined());
    EXPECT_TRUE(HttpMan::IsBindFB());
    const auto events = Bridge()->CallsOf("trackEvent");
    // Looks for the event name inside the first argument, so other events and extra text around
    // the name do not matter.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const ScriptedBridge::Call& c) {
        return std::get<std::string>(c.args.at(0)).find("BindFBSuccess") != std::string::npos;
    }));
    // The server bound the social account: another device with the same token reaches this player.
    const int me = PlayerMan::Instance()->GetPlayerId();
    EXPECT_GT(me, 0);
    EXPECT_EQ(RawClient(server->port).Login("device-2", "app-secret", "DE", "fb-token")["playerId"].get<int>(), me);
    // From now on no request is needed.
    std::optional<bool> again;
    // Checked without pumping frames: the name stored by the first log-in now takes the early
    // exit, and the SDK call count below stays at 1.
    Levels()->TryLogin([&](bool ok) { again = ok; }, false);
    EXPECT_EQ(again, std::optional<bool>(true));
    EXPECT_EQ(Bridge()->CallsOf("facebookLogin").size(), 1u);
}

TEST_F(LevelManTest, AFailedOrUnreadableSocialAnswerFallsBackToADeviceLogIn) {
    // Another device owns the social account; a failed answer's token must not reach it.
    const int bound = RawClient(server->port).Login("device-2", "app-secret", "DE", "fb-token")["playerId"].get<int>();
    // The first answer is readable but reports failure while still carrying a token. The second
    // cannot be parsed at all. Both must end in the same device log-in.
    for (const std::string& answer : {std::string(R"({"success":false,"errorMsg":"cancelled","token":"fb-token","name":"Ana"})"),
                                     std::string("not json")}) {
        SCOPED_TRACE(answer);
        // The first round leaves a session behind. Clearing it makes the second round start logged
        // out as well.
        HttpMan::Instance()->token.clear();
        const auto outcome = LogIn([&] { Bridge()->SendCallback("onFacebookLoginResponse", answer); });
        ASSERT_EQ(outcome, std::optional<bool>(true));
        EXPECT_TRUE(HttpMan::Instance()->IsLogined());
        EXPECT_FALSE(HttpMan::IsBindFB());
        // A token kept from the failed answer would be used by a later log-in and lead to the
        // other device's account.
        EXPECT_FALSE(Record().token.has_value());
        const int me = PlayerMan::Instance()->GetPlayerId();
        EXPECT_NE(me, bound);
        EXPECT_EQ(RawClient(server->port).Login("device-1", "app-secret")["playerId"].get<int>(), me) << "this device's own account";
        EXPECT_FALSE(DialogManager::Instance()->HasDialog()) << "the fallback is silent";
    }
}

TEST_F(LevelManTest, AStoredSocialTokenLogsInWithoutTheSdkAndAFailedLogInSaysSo) {
    const int bound = RawClient(server->port).Login("device-2", "app-secret", "DE", "fb-token")["playerId"].get<int>();
    // The token alone is stored, with no session, so the log-in has to go to the server but can
    // skip the SDK.
    Record().token = "fb-token";
    EXPECT_EQ(LogIn(), std::optional<bool>(true));
    EXPECT_TRUE(Bridge()->CallsOf("facebookLogin").empty());
    EXPECT_EQ(PlayerMan::Instance()->GetPlayerId(), bound);

    // Only the session goes; the record keeps its social token. The second attempt takes the same
    // path and fails because the server is gone.
    HttpMan::Instance()->token.clear();
    StopServer();
    EXPECT_EQ(LogIn(), std::optional<bool>(false));
    EXPECT_EQ(NoticeText(), "Login Failed, Please Try Again!");
}

TEST_F(LevelManTest, AnUploadLogsInFirstAndAnEditReplacesTheServerLevel) {
    // With token and name in place, the log-in before the upload needs no SDK answer, which this
    // test never sends.
    Record().token = "fb-token";
    Record().playerName = "Ana";
    Levels()->TryUploadLevel(kLevel);
    // TryUploadLevel takes no callback. The notice is the sign that both the log-in and the upload
    // are over.
    ASSERT_TRUE(RunUntil([] { return NoticeText() != kNoNotice; }));
    EXPECT_EQ(NoticeText(), "Upload Success!\nAfter approval, your level will be displayed in the challenge lobby");
    const int me = PlayerMan::Instance()->GetPlayerId();
    std::vector<LevelRecord> mine = data.store->LevelsOf(me, 10);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].content, kLevel);
    // The old notice must go first, or the next wait for a notice would end at once on this one.
    DialogManager::Instance()->CloseAll();

    // Editing sends to the level being edited, logged in already.
    ServerLevelConfig edited;
    edited._id = static_cast<int>(mine[0].id);
    Levels()->EditLevel(edited);
    const std::string changed = R"({"width":7,"height":9,"bricks":[],"hints":[]})";
    Levels()->TryUploadLevel(changed);
    ASSERT_TRUE(RunUntil([] { return NoticeText() != kNoNotice; }));
    EXPECT_EQ(data.store->LevelsOf(me, 10).at(0).content, changed);
    // Still one level with the new content: the edit replaced the row and did not add a second
    // one.
    EXPECT_EQ(data.store->LevelsOf(me, 10).size(), 1u);
    Levels()->EndEditLevel();
    EXPECT_FALSE(Levels()->editServerConfig);
    DialogManager::Instance()->CloseAll();

    StopServer();
    Levels()->UploadLevel(kLevel);
    ASSERT_TRUE(RunUntil([] { return NoticeText() != kNoNotice; }));
    EXPECT_EQ(NoticeText(), "Connection Error, Please Try Again!");
}

TEST_F(LevelManTest, OnlyTheFirstWinOfALevelEarnsAStarWhichTheLeaderboardGetsAndALikeIsSentOnce) {
    const std::vector<int64_t> ids = Publish(2);
    const auto idle = [] { return HttpManager::InFlight() == 0; };
    // Not logged in yet: the first win logs this device in to send the count.
    for (int64_t won : {ids[0], ids[0], ids[1]}) {
        Levels()->OnChallengeWin(static_cast<int>(won));
        // Lets each win finish before the next, so the log-in started by the first one is over
        // when the second is reported.
        ASSERT_TRUE(RunUntil(idle));
    }
    EXPECT_EQ(Record().starCount, 2) << "a level won again earns nothing more";
    EXPECT_EQ(Record().playedChallengeList, std::vector<int32_t>({static_cast<int32_t>(ids[0]), static_cast<int32_t>(ids[1])}));
    EXPECT_EQ(data.store->GetLevel(ids[0])->wins, 2) << "every win is counted";
    EXPECT_EQ(data.store->GetLevel(ids[1])->wins, 1);
    const std::optional<BoardRow> row = data.store->RowOf(LeaderboardKind::World, Record().playerId);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->stars, 2);
    EXPECT_TRUE(HttpMan::Instance()->IsLogined());

    std::vector<bool> answers;
    Levels()->LikeLevel(static_cast<int>(ids[0]), [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    // The second like is answered inside the call. No frame runs before the checks, yet both
    // answers are there and the server's count stays at 1.
    Levels()->LikeLevel(static_cast<int>(ids[0]), [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(HttpManager::InFlight(), 0u) << "liked already: no request";
    EXPECT_EQ(answers, std::vector<bool>({true, true}));
    EXPECT_EQ(data.store->GetLevel(ids[0])->likes, 1);
    EXPECT_TRUE(PlayerMan::Instance()->IsLiked(static_cast<int>(ids[0])));

    // A like the server never got is not remembered: the player can like again.
    StopServer();
    std::optional<bool> failed;
    Levels()->LikeLevel(static_cast<int>(ids[1]), [&](bool ok) { failed = ok; });
    ASSERT_TRUE(RunUntil([&] { return failed.has_value(); }));
    EXPECT_FALSE(*failed);
    EXPECT_FALSE(PlayerMan::Instance()->IsLiked(static_cast<int>(ids[1])));
}

}  // namespace
