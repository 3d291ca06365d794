// The back button (Escape on a desktop) does what a phone player expects on every screen: the top
// dialog closes as its own close control would, otherwise the screen goes back one step, and the
// first screen asks before the game quits.
#include "engine/core/App.h"
#include "engine/render/InputField.h"
#include "game/bridge/AndroidUtils.h"
#include "game/bridge/DesktopSdk.h"
#include "game/screens/NoticeComponent.h"
#include "game/screens/SettingComponent.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

class BackKeyTest : public ScreensTest {
protected:
    void TearDown() override {
        App::ResetQuit();
        ScreensTest::TearDown();
    }
    static std::string ActiveScene() { return SceneManager::GetActiveScene()->Name(); }
    void Back() { Replay(R"({"key": "Escape"})"); }
};

TEST_F(BackKeyTest, WithNoDialogOpenTheScreenGoesBackOneStep) {
    const struct {
        const char* scene;
        int level;
        const char* after;
    } cases[] = {
        {"LevelScene", 0, "StartScene"},
        {"GameScene", 3, "StartScene"},   // the home control's way out of a normal level
    };
    for (const auto& c : cases) {
        if (c.level) Game()->RequestLevel(c.level);
        ASSERT_TRUE(SceneManager::LoadSceneNow(c.scene));
        App::RunFrames(2);
        Back();
        App::RunFrames(2);
        EXPECT_EQ(ActiveScene(), c.after) << c.scene;
        EXPECT_FALSE(HasDialog()) << c.scene;
    }
}

TEST_F(BackKeyTest, TheStartScreenAsksBeforeItQuits) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("StartScene"));
    App::RunFrames(2);
    Back();
    ASSERT_NE(TopDialog<NoticeComponent>(), nullptr) << "a question, not an instant quit";
    EXPECT_FALSE(App::QuitRequested());
    Back();   // back again answers "no"
    EXPECT_FALSE(HasDialog());
    EXPECT_FALSE(App::QuitRequested());
    EXPECT_EQ(ActiveScene(), "StartScene");

    Back();
    Replay(R"({"press": "NoticeComponent.ConfirmClicked"})");
    EXPECT_TRUE(App::QuitRequested());
}

TEST_F(BackKeyTest, TheTopDialogClosesAsItsOwnCloseControlWould) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("StartScene"));
    App::RunFrames(2);
    int ok = 0, no = 0;
    NoticeComponent::CreateAndPopYes("save success", [&] { ++ok; });
    NoticeComponent::CreateAndPopYesNo("清空当前砖块，确认？", "Yes", "No", [&] { ++ok; }, [&] { ++no; });
    Back();   // the question on top: cancelled
    EXPECT_EQ(no, 1);
    EXPECT_EQ(ok, 0);
    ASSERT_NE(TopDialog<NoticeComponent>(), nullptr) << "one press closes one dialog";
    Back();   // the message under it: acknowledged
    EXPECT_EQ(ok, 1);
    EXPECT_FALSE(HasDialog());
    EXPECT_EQ(ActiveScene(), "StartScene") << "the screen under the dialogs stays";

    Replay(R"({"press": "StartScene.SettingClicked"}
{"wait": 0.3})");
    ASSERT_NE(TopDialog<SettingComponent>(), nullptr);
    Back();
    EXPECT_FALSE(HasDialog());
}

TEST_F(BackKeyTest, AnAdvertOnScreenKeepsTheBackButton) {
    AndroidUtils::SetBridge(AndroidUtils::MakeBridge("desktop"));
    auto* desktop = AndroidUtils::BridgeAs<DesktopSdk>();
    ASSERT_NE(desktop, nullptr);
    ASSERT_TRUE(SceneManager::LoadSceneNow("LevelScene"));
    App::RunFrames(2);
    AndroidUtils::Instance()->CallStatic("showRewardVideoAd", {});
    ASSERT_NE(desktop->CurrentAdvert(), nullptr);
    Back();
    App::RunFrames(2);
    EXPECT_EQ(ActiveScene(), "LevelScene") << "the screen under the advert did not go back";
    EXPECT_NE(desktop->CurrentAdvert(), nullptr);
}

}  // namespace
