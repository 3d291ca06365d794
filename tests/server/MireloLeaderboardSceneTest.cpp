// The leaderboard screen, headless, against the real server on loopback: its three boards, the
// player's own row, the skins of the rows, and what the player sees when a board does not load.
#include "game/screens/MireloLeaderboardScene.h"

#include "engine/platform/DeviceInfo.h"
#include "game/gameplay/LeaderboardDogAnim.h"
#include "game/online/HttpMan.h"
#include "game/screens/MireloLeaderboardItemComponent.h"
#include "tests/server/OnlineGameFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Runs the leaderboard screen against a loopback server and checks it as text. Players go into the
// server's store first, then the scene is opened and frames are pumped until nothing is loading.
// Each visible row is then flattened to one string, so an expectation covers rank, name, country,
// stars, dog and own-row mark together. The second test breaks the data, the server or the network
// before opening, and mends it before retrying.
class MireloLeaderboardSceneTest : public OnlineGameTest {
protected:
    // The fixture's own device is "device-1", so a player added under that id is the one whose row
    // counts as mine. With no name given, the row shows "Player_" and the id.
    int64_t AddPlayer(const std::string& device, const std::string& country, int skin, int stars,
                      const std::string& name = "") {
        return data.AddBoardPlayer(device, country, skin, stars, name);
    }
    // A failed load is only a non-fatal failure here, since a function returning a value cannot
    // use ASSERT; callers must check for null before using the scene.
    MireloLeaderboardScene* Open() {
        EXPECT_TRUE(SceneManager::LoadSceneNow("LeaderboardScene"));
        Node* root = Node::FindByName("LeaderboardScene");
        return root ? root->GetComponent<MireloLeaderboardScene>() : nullptr;
    }
    static bool Settled(MireloLeaderboardScene* scene) {
        return !scene->IsLoading() && HttpManager::InFlight() == 0;
    }
    // "rank name country stars dog", and " *" on the player's own row.
    static std::string Row(MireloLeaderboardItemComponent* item) {
        // The dog's part is its first animation's name, or "-" when the dog is missing, inactive
        // or has no animation.
        const LeaderboardDogAnim* dog = item->dog.Get();
        const bool shown = dog && dog->node()->ActiveSelf() && !dog->currentAnimList.empty();
        return Label(item->lblRank) + " " + Label(item->lblName) + " " + Label(item->lblCountry) + " " +
               Label(item->lblStars) + " " + (shown ? dog->currentAnimList[0]->name : "-") +
               (Shown(item->ndMine) ? " *" : "");
    }
    static std::vector<std::string> Rows(MireloLeaderboardScene* scene) {
        std::vector<std::string> rows;
        // Null entries and inactive nodes are not rows, so an empty result means the list shows
        // nothing.
        for (const auto& item : scene->items)
            if (item && item->node()->ActiveSelf()) rows.push_back(Row(item.Get()));
        return rows;
    }
    static std::string Mine(MireloLeaderboardScene* scene) {
        return scene->myItem && scene->myItem->node()->ActiveSelf() ? Row(scene->myItem.Get()) : "<none>";
    }
};

TEST_F(MireloLeaderboardSceneTest, EachBoardShowsItsRowsInOrderWithTheDogsAndThePlayersOwnRow) {
    const int64_t ana = AddPlayer("dev-a", "FR", 3, 30, "Ana");
    const int64_t bo = AddPlayer("dev-b", "DE", 99, 20);   // a skin this build has no dog for
    const int64_t me = AddPlayer("device-1", "DE", 1, 10);
    const int64_t cy = AddPlayer("dev-c", "DE", 5, 5);
    (void)ana;
    const std::string B = "Player_" + std::to_string(bo), M = "Player_" + std::to_string(me),
                      C = "Player_" + std::to_string(cy);

    MireloLeaderboardScene* scene = Open();
    ASSERT_NE(scene, nullptr);
    App::RunFrames(1);
    EXPECT_TRUE(scene->IsLoading()) << "the board says it is on its way";
    EXPECT_TRUE(Rows(scene).empty());
    ASSERT_TRUE(RunUntil([&] { return Settled(scene) && Mine(scene) != "<none>"; }));
    // Skin 99 gets the same dog_1_1 as skin 1, while skins 3 and 5 get their own.
    EXPECT_THAT(Rows(scene), ElementsAre("1 Ana FR 30 dog_3_1", "2 " + B + " DE 20 dog_1_1",
                                         "3 " + M + " DE 10 dog_1_1 *", "4 " + C + " DE 5 dog_5_1"));
    EXPECT_EQ(Mine(scene), "3 " + M + " DE 10 dog_1_1 *");
    // Adding "device-1" to the store already made its player, so an equal id shows the log-in
    // found that player and did not create another.
    EXPECT_EQ(PlayerMan::Instance()->GetPlayerId(), me) << "the screen logged this device in for its own row";
    // On a still board the loop sleeps, but wakes for each frame of the dogs.
    App::RunFrames(10);
    const double due = App::SecondsUntilDue();
    EXPECT_GT(due, 0);
    EXPECT_LE(due, LeaderboardDogAnim::kInterval + 1e-6);

    // Two boards asked at once: the first one's answer must not fill the second.
    scene->WorldClicked();
    scene->CountryClicked();
    ASSERT_TRUE(RunUntil([&] { return Settled(scene) && Mine(scene) != "<none>"; }));
    App::RunFrames(5);
    // Countries rank by summed stars: DE has 20 + 10 + 5 = 35, FR has Ana's 30. The country stands
    // in the name label and the country label is empty, hence the two spaces.
    EXPECT_THAT(Rows(scene), ElementsAre("1 DE  35 - *", "2 FR  30 -"));
    EXPECT_EQ(Mine(scene), "1 DE  35 - *");

    Replay(R"({"press": "MireloLeaderboardScene.InnerCountryClicked"})");
    ASSERT_TRUE(RunUntil([&] { return Settled(scene) && Mine(scene) != "<none>"; }));
    // Only DE players are left and ranks restart at 1, so the player moves from third to second.
    EXPECT_THAT(Rows(scene), ElementsAre("1 " + B + " DE 20 dog_1_1", "2 " + M + " DE 10 dog_1_1 *",
                                         "3 " + C + " DE 5 dog_5_1"));
    EXPECT_EQ(Mine(scene), "2 " + M + " DE 10 dog_1_1 *");
    EXPECT_FALSE(HasDialog());

    Replay(R"({"press": "MireloLeaderboardScene.BackClicked"}
{"frames": 2})");
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "EditorLevelScene") << "back to the lobby";
}

TEST_F(MireloLeaderboardSceneTest, ABoardThatDoesNotLoadIsToldWithANoticeAndComesWithARetry) {
    struct Case {
        const char* what;
        std::function<void()> breakIt, mendIt;
        std::string told;
        std::vector<std::string> presses;   // the player's way to try again
    };
    const std::string inList = "MireloLeaderboardScene.RetryClicked";
    // Order matters, as the cases share one store: the first needs it without board players, and
    // the player its mend adds is the row the later retries load.
    const Case cases[] = {
        {"an empty board", [] {}, [&] { data.AddBoardPlayer("dev-a", "DE", 2, 4); }, MireloLeaderboardScene::kEmpty,
         {"NoticeComponent.ConfirmClicked"}},
        {"a server error", [&] { StopServer(); }, [&] { StartServer(); }, NoticeComponent::kConnectionError,
         {"NoticeComponent.CancelClicked", inList}},
        {"no network", [] { DeviceInfo::OverrideNetworkReachability(0); },
         [] { DeviceInfo::OverrideNetworkReachability(std::nullopt); }, NoticeComponent::kNoNetwork,
         {"NoticeComponent.CancelClicked", inList}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        MireloLeaderboardScene* scene = Open();
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(RunUntil([&] { return Settled(scene) && NoticeText() != kNoNotice; }));
        EXPECT_EQ(NoticeText(), c.told);
        EXPECT_TRUE(Shown(scene->ndStatus)) << "the board keeps the message and its retry";
        EXPECT_EQ(Label(scene->lblStatus), c.told);
        EXPECT_TRUE(Rows(scene).empty());
        c.mendIt();
        for (const std::string& press : c.presses) Replay(R"({"press": ")" + press + "\"}");
        ASSERT_TRUE(RunUntil([&] { return Settled(scene) && !Rows(scene).empty(); }));
        EXPECT_FALSE(Shown(scene->ndStatus));
        EXPECT_FALSE(HasDialog());
        // Keeps a notice left by a failed case from satisfying the next case's wait.
        DialogManager::Instance()->CloseAll();
    }
}

}  // namespace
