// The challenge lobby and the player's own levels, the real game headless against the real server
// on loopback: the lists and their cards, a problem told with a retry, more of a list, a level played
// to a win and liked, the player's levels deleted, edited and shared again.
#include "game/frame/HttpManager.h"
#include "game/frame/Utils.h"
#include "game/online/LevelMan.h"
#include "game/screens/MireloChallengeItemComponent.h"
#include "game/screens/MireloEditorLevelScene.h"
#include "game/screens/MireloMyLevelScene.h"
#include "game/screens/NoticeComponent.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Prefs.h"
#include "game/editor/EditorScene.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/game/gameplay/SceneFixture.h"
#include "tests/server/SharedLevels.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Runs the real scenes against a server of its own. Most tests press buttons through Replay
// scripts and then compare what the cards, labels and notices show with what the server's store
// holds.
class LobbyTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before anything is built on it.
        if (HasFatalFailure()) return;
        shared.Start();
        // Tests that need levels of this player log in to the store with the same device id, so
        // the game's own log-in reaches the same account.
        Prefs::SetString("deviceId", "device-1");
        Prefs::SetString("country", "DE");
    }
    void TearDown() override {
        // A test may have switched the network off. The override would otherwise last into the
        // next test.
        DeviceInfo::ClearOverrides();
        // The scenes go first and the server after them, so the game is taken down while its
        // server still runs.
        SceneTest::TearDown();
        shared.Stop();
    }
    // Pumps one frame at a time and reports whether the condition was met, so callers that depend
    // on it can assert the result.
    static bool RunUntil(const std::function<bool()>& done) { return PumpUntil(done, [] { App::RunFrames(1); }); }
    // Opens a scene and waits until its list came (or the problem was told).
    template <class T>
    T* Open(const std::string& scene) {
        // A null result stands for a scene that did not load, a missing root node or a missing
        // component. Callers assert on it before they use the screen.
        if (!SceneManager::LoadSceneNow(scene)) return nullptr;
        // The scene gets a frame to start before its root, which bears the scene's own name, is
        // looked up.
        App::RunFrames(1);
        Node* root = Node::FindByName(scene);
        T* screen = root ? root->GetComponent<T>() : nullptr;
        // The result is not checked here. If loading never ends, the caller's own checks of levels
        // or cards fail.
        if (screen) RunUntil([screen] { return !screen->loading; });
        App::RunFrames(1);
        return screen;
    }
    MireloEditorLevelScene* Lobby(LevelType tab = LevelType_Newest) {
        LevelMan::Instance()->currentLevelType = tab;   // the lobby opens on the list played last
        return Open<MireloEditorLevelScene>("EditorLevelScene");
    }
    // Null means that no card is shown in this slot: the slot does not exist, its node is inactive
    // or it has no card component. Slots count from the start of the current page, not of the
    // whole list.
    static MireloChallengeItemComponent* Card(OnlineLevelList* list, size_t slot) {
        Node* card = slot < list->cards.size() ? list->cards[slot].Get() : nullptr;
        return card && card->ActiveSelf() ? card->GetComponent<MireloChallengeItemComponent>() : nullptr;
    }
    // Skips the slots without a visible card, so the number of names is also the number of cards
    // on the page.
    static std::vector<std::string> Authors(OnlineLevelList* list) {
        std::vector<std::string> authors;
        for (size_t i = 0; i < list->cards.size(); ++i)
            if (auto* card = Card(list, i)) authors.push_back(card->lblAuthor->text);
        return authors;
    }
    // Reads only the topmost dialog. Another kind of dialog on top gives the same placeholder as
    // none at all, so a comparison with a real text fails readably.
    static std::string NoticeText() {
        Node* top = DialogManager::Instance()->TopDialog();
        NoticeComponent* notice = top ? top->GetComponent<NoticeComponent>() : nullptr;
        return notice && notice->lbInfo ? notice->lbInfo->text : "<no notice>";
    }
    // A hidden label counts as empty even if it still holds an old text, because the player cannot
    // see it.
    static std::string Status(OnlineLevelList* list) {
        return list->lblStatus && list->lblStatus->node()->ActiveSelf() ? list->lblStatus->text : "";
    }

    SharedLevels shared;
};

TEST_F(LobbyTest, EachTabShowsItsListAsCardsWithMiniatureAuthorAndCounts) {
    // The numbers are plays, wins and likes: five plays with one win here, one play with one win
    // and three likes for the next level.
    const int64_t played = shared.Publish("Ana", 5, 1, 0);
    const int64_t liked = shared.Publish("Bo", 1, 1, 3);
    shared.Publish("Cy");
    shared.data.store->SetRecommended(liked, true);

    // A fetch of the list left in flight by an earlier visit: the lobby waits for it, then asks.
    LevelMan::Instance()->FetchLevels(LevelType_Newest, nullptr);
    MireloEditorLevelScene* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->currentType, LevelType_Newest);
    // Newest first; the counts as the server keeps them, the win rate of an unplayed level unknown.
    struct Shown {
        std::string author, plays, rate, likes;
    };
    // The win rate is wins over plays: Ana 1 of 5 gives 20%, Bo 1 of 1 gives 100%. Cy has no
    // plays, so there is nothing to divide by and a dash is shown.
    const std::vector<Shown> expected{{"Cy", "0", "-", "0"}, {"Bo", "1", "100%", "3"}, {"Ana", "5", "20%", "0"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].author);
        MireloChallengeItemComponent* card = Card(lobby, i);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->lblAuthor->text, expected[i].author);
        EXPECT_EQ(card->lblPlays->text, expected[i].plays);
        EXPECT_EQ(card->lblWinRate->text, expected[i].rate);
        EXPECT_EQ(card->lblLikes->text, expected[i].likes);
        ASSERT_EQ(card->ndLevel->Children().size(), 1u) << "a live miniature";
        EXPECT_EQ(card->ndLevel->Children()[0]->Find("Tap") != nullptr, true) << "built from the shared pieces";
        EXPECT_FALSE(card->ndUnreadable->ActiveSelf());
    }
    EXPECT_EQ(Card(lobby, 3), nullptr) << "three levels, three cards";
    EXPECT_EQ(Status(lobby), "");
    // Three levels fit on the first page, so there is nowhere to turn in either direction.
    EXPECT_FALSE(lobby->leftButton->interactable);
    EXPECT_FALSE(lobby->rightButton->interactable) << "one page";

    // Every tab asks for its own list.
    struct Tab {
        const char* handler;
        LevelType type;
        std::vector<std::string> first;   // empty: any order
        size_t count;
    };
    // The expected orders follow from the counts above. By plays: 5, 1, 0. By likes: Bo with 3,
    // then Cy and Ana with none, the newer first. Hardest first: Ana with 20% before Bo with 100%,
    // and Cy is absent because nobody has played that level.
    for (const Tab& tab : {Tab{"MostPlayed", LevelType_MostPlayed, {"Ana", "Bo", "Cy"}, 3},
                           Tab{"LikeSort", LevelType_LikeSort, {"Bo", "Cy", "Ana"}, 3},
                           Tab{"MostHard", LevelType_MostHard, {"Ana", "Bo"}, 2},   // played ones only
                           Tab{"Recommend", LevelType_Recommend, {"Bo"}, 1},
                           Tab{"Random", LevelType_Random, {}, 3},
                           Tab{"Newest", LevelType_Newest, {"Cy", "Bo", "Ana"}, 3}}) {
        SCOPED_TRACE(tab.handler);
        // A script holds one JSON command per line, hence the line break between the press and the
        // network step. The step lets the tab's request finish before the list is read.
        Replay(std::string(R"({"press": "MireloEditorLevelScene.)") + tab.handler + R"(Clicked"})" "\n" R"({"network": 5})");
        App::RunFrames(1);
        EXPECT_EQ(lobby->currentType, tab.type);
        EXPECT_FALSE(lobby->loading);
        const std::vector<std::string> authors = Authors(lobby);
        EXPECT_EQ(authors.size(), tab.count);
        if (!tab.first.empty()) {
            EXPECT_EQ(authors, tab.first);
        }
        // The tab nodes and kTabs run in parallel, index by index. Exactly the current tab may
        // show its mark, so the other ones are checked to be off as well.
        for (size_t i = 0; i < lobby->ndTabs.size(); ++i)
            EXPECT_EQ(lobby->ndTabs[i]->Find("Selected")->ActiveSelf(), MireloEditorLevelScene::kTabs[i] == tab.type);
    }
    // A card plays its level of that list.
    Replay(R"({"press": "MireloChallengeItemComponent.PlayClicked", "index": 2})" "\n" R"({"frames": 2})");
    // Scene() must be there before the checks below reach into it. The card pressed was the third
    // of the newest list, which is Ana's level, the oldest one.
    ASSERT_NE(Scene(), nullptr);
    EXPECT_TRUE(LevelMan::Instance()->playingChallenge);
    EXPECT_EQ(LevelMan::Instance()->currentLevelType, LevelType_Newest);
    EXPECT_EQ(Scene()->config.id, played);
    EXPECT_EQ(Scene()->startPorts.size(), 1u) << "the shared pieces are played, not a shipped level of that number";
    EXPECT_EQ(Scene()->lblLevel->text, "By Ana") << "known by its author";
}

TEST_F(LobbyTest, NoNetworkAServerErrorAndAnEmptyListAreToldWithARetryOnBothScreens) {
    // The three ways to end up without cards. Each is tried on both screens, since they share the
    // list code but tell an empty list in their own words.
    enum Problem { NoNetwork, ServerDown, Empty };
    struct Case {
        const char* scene;
        Problem problem;
        std::string told;
    };
    const std::string offline = "No network connection.\nConnect to the internet and try again.";
    const std::string error = "Connection Error, Please Try Again!";
    for (const Case& c : {Case{"EditorLevelScene", NoNetwork, offline}, Case{"EditorLevelScene", ServerDown, error},
                          Case{"EditorLevelScene", Empty, "No levels in this list yet.\nCome back later!"},
                          Case{"MyLevelScene", NoNetwork, offline}, Case{"MyLevelScene", ServerDown, error},
                          Case{"MyLevelScene", Empty, "You have not shared a level yet.\nMake one with New!"}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.told);
        // Used in place of the fixture's server. The cards expected at the end of a round come
        // from levels put into this store, so the requests must reach this one.
        SharedLevels fresh;   // an empty store every time
        fresh.Start();
        // A session from the round before belongs to another store. Clearing it makes the screen
        // log in anew where it needs to.
        HttpMan::Instance()->token.clear();
        if (c.problem == NoNetwork) DeviceInfo::OverrideNetworkReachability(0);
        // Started and then stopped, with the network still reported as reachable. This gives the
        // connection error and not the offline text.
        if (c.problem == ServerDown) fresh.Stop();

        const bool lobbyScene = std::string(c.scene) == "EditorLevelScene";
        LevelMan::Instance()->currentLevelType = LevelType_Newest;
        // Loaded by hand because Open() waits until loading is over, and the loading state is what
        // is checked next.
        ASSERT_TRUE(SceneManager::LoadSceneNow(c.scene));
        App::RunFrames(1);
        // The two screens are different types. Casting one of them to the shared base lets the
        // conditional expression have a single type.
        OnlineLevelList* list = lobbyScene ? static_cast<OnlineLevelList*>(Node::FindByName(c.scene)->GetComponent<MireloEditorLevelScene>())
                                           : Node::FindByName(c.scene)->GetComponent<MireloMyLevelScene>();
        ASSERT_NE(list, nullptr);
        // Without a network no request is expected, so there is no loading state to look at in
        // that case.
        if (c.problem != NoNetwork) {
            EXPECT_TRUE(list->loading);
            EXPECT_TRUE(Utils::Instance()->loading) << "the loading indicator while the request is in flight";
            EXPECT_EQ(Status(list), "Loading...");
        }
        ASSERT_TRUE(RunUntil([list] { return !list->loading; }));
        App::RunFrames(1);
        EXPECT_FALSE(Utils::Instance()->loading);
        EXPECT_EQ(NoticeText(), c.told);
        // The text stands in the notice and on the page, so it is still there once the notice has
        // been closed.
        EXPECT_EQ(Status(list), c.told) << "the page says so too";
        EXPECT_TRUE(list->ndRetry->ActiveSelf());
        EXPECT_EQ(Card(list, 0), nullptr);

        // Mended, the notice's retry shows the list.
        DeviceInfo::ClearOverrides();
        // Only the stopped server has to come back. The other two cases have a running one and
        // need just the network or a level.
        if (c.problem == ServerDown) fresh.Start();
        if (lobbyScene) {
            fresh.Publish("Ana");
        } else {
            // Same device id as the game uses, so the level belongs to this player. It is left
            // unapproved, which is enough for the player's own list.
            const int64_t me = fresh.data.store->LoginPlayer("device-1", "", "DE", 1);
            fresh.data.store->AddLevel(me, "Me", kSmallLevel);
        }
        Replay(R"({"press": "NoticeComponent.ConfirmClicked"})" "\n" R"({"network": 5})");
        ASSERT_TRUE(RunUntil([list] { return !list->loading; }));
        App::RunFrames(1);
        ASSERT_NE(Card(list, 0), nullptr);
        EXPECT_EQ(Status(list), "");
        EXPECT_FALSE(list->ndRetry->ActiveSelf());
        // The retry closed its notice and the successful answer opened no new one.
        EXPECT_FALSE(DialogManager::Instance()->HasDialog());
        fresh.Stop();
    }
}

TEST_F(LobbyTest, MoreAddsTheNextLevelsOfTheListUntilThereAreNoMore) {
    // P0 is the oldest and P30 the newest, so the newest list starts with P30 and P0 falls just
    // outside the first fetch.
    for (int i = 0; i < 31; ++i) shared.Publish("P" + std::to_string(i));
    MireloEditorLevelScene* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->levels.size(), 30u) << "a fetch brings 30";
    // Four cards make a page: 30 levels fill seven pages and half of an eighth.
    EXPECT_EQ(lobby->PageCount(), 8);
    EXPECT_TRUE(lobby->rightButton->interactable);
    Replay(R"({"press": "MireloEditorLevelScene.RightClicked"})");
    EXPECT_EQ(lobby->currentPageIndex, 1);
    // Page 1 starts at index 4. Counting down from P30 at index 0, that is P26.
    EXPECT_EQ(Card(lobby, 0)->lblAuthor->text, "P26");
    EXPECT_TRUE(lobby->leftButton->interactable);

    Replay(R"({"press": "MireloEditorLevelScene.MoreClicked"})" "\n" R"({"network": 5})");
    App::RunFrames(1);
    ASSERT_EQ(lobby->levels.size(), 31u);
    EXPECT_EQ(LevelMan::Instance()->GetLevelConfigs(LevelType_Newest)->size(), 31u) << "the list played from";
    // The first new level has index 30, and 30 divided by 4 gives page 7.
    EXPECT_EQ(lobby->currentPageIndex, 7) << "the page of the first new level";
    // Page 7 starts at index 28 and holds P2, P1 and P0, so the added level is in slot 2 and slot
    // 3 stays empty.
    EXPECT_EQ(Card(lobby, 2)->lblAuthor->text, "P0");
    EXPECT_EQ(Card(lobby, 3), nullptr);
    // A set drops repeats. It reaches 31 only if the second fetch brought no level that was
    // already in the list.
    std::set<int> ids;
    for (const ServerLevelConfig& level : lobby->levels) ids.insert(level._id);
    EXPECT_EQ(ids.size(), 31u) << "no level twice";

    // A failed More keeps the cards and offers to ask again.
    shared.Stop();
    Replay(R"({"press": "MireloEditorLevelScene.MoreClicked"})" "\n" R"({"network": 5})");
    App::RunFrames(1);
    EXPECT_EQ(NoticeText(), "Connection Error, Please Try Again!");
    EXPECT_EQ(lobby->levels.size(), 31u);
    EXPECT_EQ(Status(lobby), "") << "the page still shows its cards";
    EXPECT_NE(Card(lobby, 0), nullptr);
    shared.Start();
    // Confirm on the error notice repeats the failed More. With the server back, the request
    // succeeds but brings nothing new, which is told as the end of the list and leaves page and
    // levels alone.
    Replay(R"({"press": "NoticeComponent.ConfirmClicked"})" "\n" R"({"network": 5})");
    App::RunFrames(1);
    EXPECT_EQ(NoticeText(), "That is every level of this list for now.");
    EXPECT_EQ(lobby->levels.size(), 31u);
    EXPECT_EQ(lobby->currentPageIndex, 7);
}

TEST_F(LobbyTest, ASharedLevelIsFoundInTheNewestListPlayedToAWinAndLikedAndTheServerCountsIt) {
    // A second player uploads a level through the protocol and a moderator approves it.
    RawClient author(shared.server->port);
    // The session holds two values: the token travels in the request body, and the secret is
    // handed to PostSigned to sign it.
    const Json session = author.Login("device-of-bo", SharedLevels::kAppSecret, "FR");
    const Json upload{{"token", session["token"]}, {"v", 0}, {"content", kSmallLevel}, {"playerName", "Bo"}};
    ASSERT_EQ(author.PostSigned("/level_auth/upload", upload.dump(), session["secret"].get<std::string>())["errno"], 0);
    // The level's id is read from the author's own list, which shows the level before it is
    // approved.
    const Json mine = author.PostSigned("/level_auth/my_list", Json{{"token", session["token"]}, {"v", 0}}.dump(),
                                        session["secret"].get<std::string>());
    const int id = mine["data"].at(0)["_id"].get<int>();
    // Until this approval the level would be missing from the newest list, and the script below
    // would have no card to press.
    ASSERT_EQ(author.Post("/tools/review", Json{{"levelId", id}, {"approved", true}, {"deleted", false}}.dump())["errno"], 0);

    // This player, on the device: the start screen, the lobby's newest list, the level won and liked.
    ASSERT_TRUE(SceneManager::LoadSceneNow("StartScene"));
    // The whole visit is one script. The network steps come after each action that sends a
    // request, the wait lets the win play out before the like button is pressed, and the two dumps
    // record the state for the checks below. kWinSmallLevel brings its own line breaks, so it is
    // joined without one.
    Replay(R"({"press": "StartScene.ChallengeClicked"})" "\n" R"({"network": 5})" "\n"
           R"({"press": "MireloEditorLevelScene.NewestClicked"})" "\n" R"({"network": 5})" "\n"
           R"({"dump": "lobby"})" "\n"
           R"({"press": "MireloChallengeItemComponent.PlayClicked", "index": 0})" "\n" R"({"frames": 2})" "\n" +
           kWinSmallLevel +
           R"({"wait": 4})" "\n" R"({"network": 5})" "\n"
           R"({"press": "MireloSuccessComponent.LikeClicked"})" "\n" R"({"network": 5})" "\n"
           R"({"dump": "liked"})");
    std::vector<Json> lines;
    std::istringstream in(dumps.str());
    for (std::string line; std::getline(in, line);) {
        Json d;
        // Lines that do not parse as JSON are skipped, so other output between the dumps does no
        // harm.
        if (ParseJson(line, d, nullptr)) lines.push_back(d);
    }
    EXPECT_EQ(Dump(lines, "lobby")["scene"], "EditorLevelScene");
    const Json& liked = Dump(lines, "liked");
    EXPECT_EQ(liked["scene"], "GameScene");
    EXPECT_EQ(liked["gameStep"], GameStep_Win);
    EXPECT_EQ(liked["player"]["starCount"], 1) << "a star for the first win of a challenge level";
    EXPECT_EQ(liked["player"]["playedChallengeList"], Json::array({id}));
    // JSON object keys are strings, so the id is turned into text to look it up.
    EXPECT_EQ(liked["player"]["likedMap"][std::to_string(id)], true);
    const int me = liked["player"]["playerId"].get<int>();
    EXPECT_GT(me, 0) << "logged in on the device";

    // What the server now says: the play, the win and the like, and this player's stars on the board.
    RawClient other(shared.server->port);
    // Asks the server through a separate client, so these counts come from its store and not from
    // what the game remembers.
    const Json list = other.Post("/level/list", R"({"limit":30,"type":3,"excludes":[],"v":0})")["data"];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["challengeCount"], 1);
    EXPECT_EQ(list[0]["winCount"], 1);
    EXPECT_EQ(list[0]["likeCount"], 1);
    const Json board =
        other.Post("/leaderboard/list", R"({"token":"","v":0,"type":2,"count":10,"country":"","limit":true})")["data"];
    ASSERT_EQ(board.size(), 1u);
    // The only row is this player's, with one star: the win in the game also reached the
    // leaderboard.
    EXPECT_EQ(board[0]["id"], me);
    EXPECT_EQ(board[0]["s"], 1);

    // Home goes back to the lobby, where the won level is no longer offered.
    Replay(R"({"press": "MireloSuccessComponent.HomeClicked"})" "\n" R"({"network": 5})" "\n" R"({"frames": 2})");
    Node* root = Node::FindByName("EditorLevelScene");
    ASSERT_NE(root, nullptr);
    auto* lobby = root->GetComponent<MireloEditorLevelScene>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->currentType, LevelType_Newest);
    // The won level was the only one on the server, so nothing remains. The empty list brings up a
    // notice, which the next script cancels before it presses a button of the lobby.
    EXPECT_TRUE(lobby->levels.empty());

    // The lobby's star button leads to the leaderboard, whose back comes here again.
    Replay(R"({"press": "NoticeComponent.CancelClicked"})" "\n" R"({"press": "MireloEditorLevelScene.LeaderboardClicked"})" "\n"
           R"({"frames": 2})" "\n" R"({"network": 5})" "\n" R"({"dump": "board"})" "\n"
           R"({"press": "MireloLeaderboardScene.BackClicked"})" "\n" R"({"frames": 2})" "\n" R"({"dump": "back"})");
    lines.clear();
    // The earlier stream works on a copy of the text made before this script ran, so the output
    // has to be read again to find the new dumps.
    std::istringstream again(dumps.str());
    for (std::string line; std::getline(again, line);) {
        Json d;
        if (ParseJson(line, d, nullptr)) lines.push_back(d);
    }
    // value() gives the default when the key is missing, so the comparison then fails with a
    // message and does not stop the test in the JSON library.
    EXPECT_EQ(Dump(lines, "board").value("scene", ""), "LeaderboardScene");
    EXPECT_EQ(Dump(lines, "board").value("dialogs", Json::array()), Json::array()) << "this player's row: no notice";
    EXPECT_EQ(Dump(lines, "back").value("scene", ""), "EditorLevelScene");
}

TEST_F(LobbyTest, MyLevelsShowTheirStateAndAreDeletedEditedAndSharedAgain) {
    // The store returns the account of the device id set in SetUp. The levels added for it are
    // therefore the ones the game lists after its own log-in.
    const int64_t me = shared.data.store->LoginPlayer("device-1", "", "DE", 1);
    const int64_t approved = shared.data.store->AddLevel(me, "Me", kSmallLevel);
    shared.data.store->SetReview(approved, true, false);
    // Added without a review, so one level of each state is in the list.
    const int64_t waiting = shared.data.store->AddLevel(me, "Me", kSmallLevel);
    shared.Publish("Someone else");

    MireloMyLevelScene* mine = Open<MireloMyLevelScene>("MyLevelScene");
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(mine->levels.size(), 2u) << "only this player's";
    // The newest comes first here too, so slot 0 is the waiting level and slot 1 the approved one.
    EXPECT_EQ(mine->levels[0]._id, waiting);
    EXPECT_EQ(Card(mine, 0)->lblState->text, "Waiting for approval");
    EXPECT_EQ(Card(mine, 1)->lblState->text, "Approved");
    EXPECT_EQ(Card(mine, 1)->ndLevel->Children().size(), 1u);

    // Delete asks first; cancelled, nothing goes.
    Replay(R"({"press": "MireloChallengeItemComponent.DeleteClicked", "index": 0})" "\n"
           R"({"press": "NoticeComponent.CancelClicked"})");
    EXPECT_EQ(mine->levels.size(), 2u);
    // Checked in the store as well as on the screen, since a card that stays visible would not
    // prove that no request was sent.
    EXPECT_FALSE(shared.data.store->GetLevel(waiting)->deleted);
    Replay(R"({"press": "MireloChallengeItemComponent.DeleteClicked", "index": 0})" "\n"
           R"({"press": "NoticeComponent.ConfirmClicked"})" "\n" R"({"network": 5})");
    App::RunFrames(1);
    // Deleting marks the level. Its record can still be read from the store, but the list no
    // longer shows it.
    EXPECT_TRUE(shared.data.store->GetLevel(waiting)->deleted);
    ASSERT_EQ(mine->levels.size(), 1u);
    EXPECT_EQ(Card(mine, 0)->lblState->text, "Approved");
    EXPECT_EQ(Card(mine, 1), nullptr);

    // Edit opens the editor on that level; sharing it again takes a won try-out first.
    Replay(R"({"press": "MireloChallengeItemComponent.EditClicked", "index": 0})" "\n"
           R"({"wait": 0.5})");
    ASSERT_NE(EditorScene::Instance.Get(), nullptr);
    EXPECT_EQ(EditorScene::Instance->level.bricksList.size(), 3u);
    ASSERT_TRUE(LevelMan::Instance()->editServerConfig);
    // The editor remembers which server level it is changing. This is what makes the later upload
    // replace the level and not add one.
    EXPECT_EQ(LevelMan::Instance()->editServerConfig->_id, approved);
    // The level came without a solution, so the upload is refused with a notice before anything is
    // sent.
    Replay(R"({"press": "EditorScene.OnUploadClicked"})");
    EXPECT_EQ(NoticeText(), "Try the level and win it first: the lines you draw become its solution.");
    Replay(R"({"press": "NoticeComponent.OkClicked"})" "\n" R"({"press": "EditorScene.OnTryClicked"})" "\n"
           R"({"frames": 2})" "\n" + kWinSmallLevel + R"({"wait": 4})" "\n" R"({"press": "NoticeComponent.OkClicked"})" "\n"
           R"({"press": "MireloGameScene.BackClicked"})" "\n" R"({"wait": 0.5})");
    // The try-out left the editor and came back to it, so the instance is checked again before it
    // is used.
    ASSERT_NE(EditorScene::Instance.Get(), nullptr);
    // The two lines drawn in the winning try-out are now the level's solution, which allows the
    // upload.
    ASSERT_EQ(EditorScene::Instance->level.lineHints.size(), 2u);
    PlayerMan::Instance()->player.playerName = "Me";   // an account bound before: no social log-in
    Replay(R"({"press": "EditorScene.OnUploadClicked"})" "\n" R"({"network": 5})");
    EXPECT_EQ(NoticeText(), "Upload Success!\nAfter approval, your level will be displayed in the challenge lobby");
    // Read again from the store after the upload. Looking at the record shows both effects of the
    // edit: new content, and the approval withdrawn.
    const std::optional<LevelRecord> edited = shared.data.store->GetLevel(approved);
    EXPECT_FALSE(edited->approved) << "a changed level waits for approval again";
    EXPECT_NE(edited->content, kSmallLevel) << "now with its solution";
    EXPECT_EQ(shared.data.store->LevelsOf(me, 10).size(), 1u) << "replaced, not added";

    // The notice leads back to the list, with the changed state; New opens an empty editor.
    Replay(R"({"press": "NoticeComponent.OkClicked"})" "\n" R"({"network": 5})" "\n" R"({"frames": 2})");
    ASSERT_NE(Node::FindByName("MyLevelScene"), nullptr);
    // The old pointer belonged to the scene that was left for the editor. It must be fetched again
    // from the new scene before any use.
    mine = Node::FindByName("MyLevelScene")->GetComponent<MireloMyLevelScene>();
    ASSERT_NE(mine, nullptr);
    // This scene was opened by the notice and not by Open(), so the test has to wait for its list
    // by itself.
    RunUntil([mine] { return !mine->loading; });
    App::RunFrames(1);
    EXPECT_FALSE(GameMan::Instance()->tryLevel) << "the editor's try-outs are over";
    EXPECT_EQ(Card(mine, 0)->lblState->text, "Waiting for approval");
    Replay(R"({"press": "MireloMyLevelScene.NewClicked"})" "\n" R"({"wait": 0.5})");
    ASSERT_NE(EditorScene::Instance.Get(), nullptr);
    // New must not carry anything over from the edit before: no bricks, and no server level that
    // an upload would overwrite.
    EXPECT_TRUE(EditorScene::Instance->level.bricksList.empty());
    EXPECT_FALSE(LevelMan::Instance()->editServerConfig);
}

}  // namespace
