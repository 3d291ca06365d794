// The screens' scene files played through their buttons, as a player would: the start screen to
// the level selection and back, a level card into the game, the settings dialog and a notice.
#include "game/frame/AudioPlayer.h"
#include "game/screens/MireloLevelScene.h"
#include "game/screens/NoticeComponent.h"
#include "game/screens/SettingComponent.h"
#include "tests/game/screens/ScreensFixture.h"

using ScreenFlowTest = ScreensTest;

namespace {
std::string ActiveScene() { return SceneManager::GetActiveScene()->Name(); }
}  // namespace

TEST_F(ScreenFlowTest, TheStartScreenLeadsToTheLevelsAndALevelCardIntoTheGame) {
    // Set before the scene loads. With six levels to a page, next level 8 falls on page index (8 -
    // 1) / 6 = 1, which is the page checked below.
    Player()->ForceSetLevel(8);
    Player()->SetLastClaimDailyBonusId(1);   // claimed just now: no calendar over the start screen
    ASSERT_TRUE(SceneManager::LoadSceneNow("StartScene"));
    Replay(R"({"frames": 2}
{"press": "StartScene.LevelClicked"}
{"frames": 2})");
    ASSERT_EQ(ActiveScene(), "LevelScene");
    auto* scene = Node::FindByName("LevelScene")->GetComponent<MireloLevelScene>();
    ASSERT_EQ(scene->currentPageIndex, 1) << "levels 7–12 hold the next level 8";

    Replay(R"({"press": "MireloLevelScene.LeftClicked"}
{"frames": 1})");
    EXPECT_EQ(scene->currentPageIndex, 0);
    std::string error;
    // Pressed directly and not through a script, because here the refusal is the expected result
    // and comes back as false.
    EXPECT_FALSE(ReplayDriver::Press("MireloLevelScene.LeftClicked", -1, error)) << "off on the first page";

    // The index counts cards from 0 on the page now shown. On page 0, index 4 is the fifth card
    // and so level 5; on the page the scene opened with, it would be level 11.
    Replay(R"({"press": "MireloLevelItemComponent.LevelClicked", "index": 4}
{"frames": 2})");
    ASSERT_EQ(ActiveScene(), "GameScene");
    EXPECT_EQ(Game()->CurrentLevel(), 5);
}

// The level selection is loaded directly, so Back has to lead to the start screen even though this
// test never visited it.
TEST_F(ScreenFlowTest, BackFromTheLevelsReturnsToTheStartScreen) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("LevelScene"));
    Replay(R"({"frames": 2}
{"press": "MireloLevelScene.BackClicked"}
{"frames": 2})");
    EXPECT_EQ(ActiveScene(), "StartScene");
}

TEST_F(ScreenFlowTest, TheSettingsButtonOpensTheSettingsDialogOverTheStartScreen) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("StartScene"));
    Replay(R"({"frames": 2}
{"press": "StartScene.SettingClicked"}
{"wait": 0.3}
{"press": "SettingComponent.MusicClicked"})");
    ASSERT_NE(TopDialog<SettingComponent>(), nullptr);
    // The setting and the dialog's picture of it are checked separately, as one could change
    // without the other.
    EXPECT_FALSE(AudioPlayer::IsMusicOn());
    EXPECT_TRUE(Shown(TopDialog<SettingComponent>()->ndMusicOff));
    Replay(R"({"press": "SettingComponent.CloseClicked"})");
    EXPECT_FALSE(HasDialog());
}

TEST_F(ScreenFlowTest, ANoticeIsAnsweredThroughItsButtons) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("StartScene"));
    App::RunFrames(2);
    int yes = 0, no = 0;
    NoticeComponent::CreateAndPopYesNo("修改将清空当前砖块，确认？", "Yes", "No", [&] { ++yes; }, [&] { ++no; });
    std::string error;
    EXPECT_FALSE(ReplayDriver::Press("NoticeComponent.CloseClicked", -1, error)) << "no close button on a question";
    Replay(R"({"press": "NoticeComponent.CancelClicked"})");
    EXPECT_EQ(no, 1);
    NoticeComponent::CreateAndPopYes("save success", [&] { ++yes; });
    Replay(R"({"press": "NoticeComponent.OkClicked"})");
    // Both notices add to the same counter, so 1 shows that OK ran its action once and also that
    // the earlier Cancel did not count as a yes.
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(HasDialog());
}
