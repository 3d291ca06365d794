/*
 * Checks how the registry of games looks up prefixes, selects the current game, passes on reward
 * video requests and picks a game to promote. Selection is the hinge: it sets the global prefixes
 * and raises the play count, and before it the balance reads 0 and a video request goes nowhere.
 * The play counts in turn decide between promotions of equal priority.
 */
#include "game/player/AppsMan.h"

#include "game/config/AppConstant.h"
#include "tests/game/player/PlayerFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

class AppsManTest : public PlayerTest {
protected:
    // The prefixes are static and outlive the managers of one test, so they are put back for
    // whichever test runs next.
    void TearDown() override {
        AppConstant::GamePrefix = "Mirelo/";
        AppConstant::ScenePrefix = "Mirelo_";
        AppConstant::CurrentGameName = "Mirelo";
        PlayerTest::TearDown();
    }
    static AppsMan* Apps() { return AppsMan::Instance(); }
};

TEST_F(AppsManTest, OnlyTheTwentyOneGamesOfTheFamilyHaveAPrefix) {
    EXPECT_EQ(AppsMan::GetAppPrefix(AppName_Mirelo), "Mirelo");
    EXPECT_EQ(AppsMan::GetAppPrefix(AppName_None), "");
    // Valid numbers run from 0 to 20, so 21 is the first one past the end.
    EXPECT_EQ(AppsMan::GetAppPrefix(static_cast<AppName>(21)), "");
    EXPECT_NE(AppsMan::GetAppPrefix(static_cast<AppName>(0)), "");
}

TEST_F(AppsManTest, SelectingThisGameSetsThePrefixesAndCountsEachSelection) {
    Player()->AddDiamonds(70, "", "", 0, false);
    EXPECT_EQ(Apps()->GetDiamonds(), 0);   // nothing is selected before the loading scene runs
    EXPECT_EQ(Apps()->GetWatchAdsDiamonds(), 0);
    // Emptied so that the checks below can pass only if the selection fills them.
    AppConstant::GamePrefix = AppConstant::ScenePrefix = AppConstant::CurrentGameName = "";

    Apps()->SelectApp(AppName_Mirelo);
    Apps()->SelectApp(AppName_Mirelo);
    EXPECT_EQ(AppConstant::GamePrefix, "Mirelo/");
    EXPECT_EQ(AppConstant::ScenePrefix, "Mirelo_");
    EXPECT_EQ(AppConstant::CurrentGameName, "Mirelo");
    EXPECT_EQ(Apps()->GetCurrentAppPrefix(), "Mirelo");
    EXPECT_EQ(Apps()->playedCountMap[AppName_Mirelo], 2);
    EXPECT_EQ(Apps()->GetDiamonds(), 70);
    EXPECT_EQ(Apps()->GetWatchAdsDiamonds(), 50);
    EXPECT_EQ(Apps()->GetAdsInterval(AppName_Mirelo), 40);

    Apps()->FlushTrackLog();
    Apps()->FlushTrackLog();   // nothing new to report
    // Two selections give two enter events but a single count of 2, and the second flush adds
    // nothing.
    EXPECT_THAT(Tracked(), ElementsAre(Pair("Common_EnterGame", R"({"name":"Mirelo"})"),
                                       Pair("Common_EnterGame", R"({"name":"Mirelo"})"),
                                       Pair("Common_PlayCount", R"({"count":"2"})")));

    // Selecting no game hides the balance again, although the 70 diamonds were given to the
    // player, and sends no further event.
    Apps()->SelectApp(AppName_None);
    EXPECT_EQ(AppConstant::GamePrefix, "");
    EXPECT_EQ(AppConstant::CurrentGameName, "None");
    EXPECT_EQ(Apps()->GetDiamonds(), 0);
    EXPECT_EQ(Tracked().size(), 3u);
}

TEST_F(AppsManTest, RewardVideosGoThroughTheStoreOnlyForThisGame) {
    FakeRewardedVideo video;
    const std::vector<std::string>& asked = video.asked;
    int answers = 0;
    // Nothing is selected yet, so this request must not reach the video store.
    Apps()->CheckAndShowRewardVideo("hint", [&](bool) { ++answers; });
    Apps()->SelectApp(AppName_Mirelo);
    Apps()->CheckAndShowRewardVideo("skip", [&](bool) { ++answers; });
    EXPECT_THAT(asked, ElementsAre("skip"));
    EXPECT_EQ(answers, 1);
}

TEST_F(AppsManTest, APromotedGameIsTheLeastPlayedOfTheHighestPriority) {
    EXPECT_FALSE(Apps()->GetRandomPromCfg(AppName_Mirelo));
    // Mirelo has the highest priority, 99, but is the excluded game. The games b and c tie at 9,
    // and c has been played once, so b must win.
    Apps()->promCfgs = {{static_cast<AppName>(1), "a", "icon_a", "", 5},
                        {static_cast<AppName>(2), "b", "icon_b", "", 9},
                        {static_cast<AppName>(3), "c", "icon_c", "", 9},
                        {AppName_Mirelo, "m", "icon_m", "", 99}};
    Apps()->playedCountMap[static_cast<AppName>(3)] = 1;
    // Drawn twenty times because a random choice between b and c could hit the right one once by
    // luck.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Apps()->GetRandomPromCfg(AppName_Mirelo)->image, "b");
    Apps()->playedCountMap[static_cast<AppName>(2)] = 1;
    Apps()->playedCountMap[static_cast<AppName>(3)] = 0;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Apps()->GetRandomPromCfg(AppName_Mirelo)->image, "c");
}

}  // namespace
