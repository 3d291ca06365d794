// The game scene's whole cycle on the shipped levels: which level plays, the rating prompt, the
// delayed win and failure sequences, retry and the try-out controls.
#include "engine/render/Button.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "game/services/AdsManager.h"
#include "tests/game/gameplay/SceneFixture.h"

#include <algorithm>

namespace {

class GameSceneTest : public SceneTest {
protected:
    // Level 4 lost: tap joined to tap, tub to tub, so every port is joined and no tub gets water.
    static void LoseLevel4() {
        // The points are fixed to the port positions of level 4. The finger goes from -0.75 in
        // steps of 0.1, and the bound of 1.36 leaves room for float rounding so that the move at
        // 1.35 is not lost.
        Touch(TouchPhase::Began, {-0.85f, 3.35f});
        for (float x = -0.75f; x <= 1.36f; x += 0.1f) Touch(TouchPhase::Moved, {x, 3.35f});
        Touch(TouchPhase::Ended, {1.35f, 3.35f});
        Touch(TouchPhase::Began, {-1.68f, -3.78f});
        for (float x = -1.58f; x <= 1.69f; x += 0.1f) Touch(TouchPhase::Moved, {x, -3.78f});
        Touch(TouchPhase::Ended, {1.68f, -3.78f});
    }
    static bool HasDialog(const std::string& name) {
        // Kept in a local so that begin and end belong to the same container.
        auto d = Dialogs();
        return std::find(d.begin(), d.end(), name) != d.end();
    }
};

TEST_F(GameSceneTest, TheFlowsLevelPlaysAndBeyondTheLastOneTheLastOne) {
    const int last = MaxLevel();
    ASSERT_GE(last, 5);
    struct Case {
        int currentLevel;
        int played;
    };
    // A current level past the table is legal, since winning the last level leads there. If the
    // last were 30, both 31 and 50 would play 30.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{last, last}, Case{last + 1, last}, Case{last + 20, last}}) {
        SCOPED_TRACE(c.currentLevel);
        MireloGameScene* scene = Open(c.currentLevel);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->config.id, c.played);
        ASSERT_TRUE(Flow()->levelConfig.has_value());
        // The flow is given the level that really plays, which differs from its current level once
        // that is past the table.
        EXPECT_EQ(Flow()->levelConfig->id, c.played);
        EXPECT_FALSE(scene->config.lineHints.empty()) << "the table's record, solution lines and all";
        EXPECT_FALSE(scene->pipePorts.empty()) << "the level's template was built";
        EXPECT_EQ(scene->lblLevel->text, "Level " + std::to_string(c.played));
        EXPECT_TRUE(Shown(scene->ndNormal));
        EXPECT_FALSE(Shown(scene->ndEditor));
        EXPECT_FALSE(Shown(scene->fps));
        EXPECT_EQ(Shown(scene->ndHintView), c.played == 1) << "only level 1 shows its lines unasked";
        EXPECT_EQ(scene->gameStep, GameStep_Draw);
    }
}

TEST_F(GameSceneTest, TheRatingPromptComesOnceARunOnTheFirstVisitOfFrontierLevelsThreeEightThirteen) {
    struct Case {
        const char* what;
        int level, recordLevel;
        bool rated, prompt;
    };
    const Case cases[] = {
        {"frontier 8", 8, 8, false, true},         {"frontier 3", 3, 3, false, true},
        {"frontier 13", 13, 13, false, true},      {"8 played again", 8, 9, false, false},
        {"frontier 8, rated", 8, 8, true, false},  {"frontier 7", 7, 7, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flow outlives each scene, so its once-a-run mark must be cleared or only the first
        // case could prompt.
        Flow()->showedRate = false;
        Record()->ForceSetLevel(c.recordLevel);
        Record()->player.rated = c.rated;
        ASSERT_NE(Open(c.level), nullptr);
        EXPECT_EQ(HasDialog("RateView"), c.prompt);
        EXPECT_EQ(Flow()->showedRate, c.prompt);
        if (!c.prompt) continue;
        // Retry: the scene's end closes the prompt, and the new scene does not ask again.
        Scene()->RetryClicked();
        // One frame carries out the load and the next starts the new scene.
        App::RunFrames(2);
        EXPECT_EQ(Scene()->config.id, c.level);
        EXPECT_TRUE(Dialogs().empty());
    }
}

TEST_F(GameSceneTest, AWinWithNoInterstitialShowsTheWinDialogTwoPointNineSecondsAfterTheWaterStops) {
    Record()->ForceSetLevel(2);
    ASSERT_NE(Open(2), nullptr);
    Solve();
    ASSERT_EQ(Scene()->gameStep, GameStep_CheckWin);
    // RunWater gives the game time at which the water came to rest, the zero point for the delay
    // measured below.
    const double stopped = RunWater();
    ASSERT_EQ(Scene()->gameStep, GameStep_Win);
    EXPECT_EQ(Record()->GetLevel(), 3) << "the frontier moved on";
    EXPECT_EQ(Flow()->CurrentLevel(), 3);
    // The win is booked before its dialog shows, so both buttons are locked to keep the player
    // from leaving or restarting in between.
    EXPECT_FALSE(Scene()->btnRefresh->IsInteractable());
    EXPECT_FALSE(Scene()->btnHome->IsInteractable());
    const double shown = RunUntil([] { return HasDialog("SuccessView"); }, 10);
    ASSERT_TRUE(HasDialog("SuccessView"));
    // The 2.9 s are the 2.0 s before the advert slot plus the 0.9 s after it, which the next test
    // measures separately. The tolerance covers the frame in which a timer runs out.
    EXPECT_NEAR(shown - stopped, 2.9, 0.05);
    EXPECT_EQ(Dialogs().size(), 1u);
}

TEST_F(GameSceneTest, AnInterstitialHoldsTheWinDialogUntilItCloses) {
    // Pacing of 0 s, so that the time since an earlier advert cannot hold this one back.
    AdsManager::Instance()->Init(0);
    Bridge()->SetAnswer("isInterstitialAdReady", 1);
    Record()->ForceSetLevel(5);
    ASSERT_NE(Open(2), nullptr);   // an older level: no reward, and only the current level moves on
    Solve();
    const double stopped = RunWater();
    ASSERT_EQ(Scene()->gameStep, GameStep_Win);
    EXPECT_EQ(Record()->GetLevel(), 5);
    EXPECT_EQ(Flow()->CurrentLevel(), 3);
    RunUntil([this] { return !Bridge()->CallsOf("showInterstitalAd").empty(); }, 5);
    ASSERT_EQ(Bridge()->CallsOf("showInterstitalAd").size(), 1u);
    // RunUntil stops in the frame that made the call, so the current time is the moment the advert
    // was asked for.
    EXPECT_NEAR(Time::time - stopped, 2.0, 0.05);
    // Longer than the whole 2.9 s of a win without an advert, so a dialog that ran on its own
    // timer would have appeared by now.
    App::RunSeconds(5);
    EXPECT_TRUE(Dialogs().empty()) << "no dialog while the advert plays";
    // Only this callback lets the win sequence go on; the remaining 0.9 s count from here and not
    // from the moment the water stopped.
    ASSERT_TRUE(Bridge()->SendCallback("onInterstitialAdFinished", "{}"));
    const double closed = Time::time;
    const double shown = RunUntil([] { return HasDialog("SuccessView"); }, 5);
    ASSERT_TRUE(HasDialog("SuccessView"));
    EXPECT_NEAR(shown - closed, 0.9, 0.05);
}

TEST_F(GameSceneTest, AFailureRestartsTheSameLevelOnePointEightSecondsAfterTheWaterStops) {
    Record()->ForceSetLevel(4);
    // A Ref turns false when its scene is destroyed, which is how the wait below notices the
    // restart. A raw pointer would dangle by then.
    Ref<MireloGameScene> first = Open(4);
    ASSERT_TRUE(first);
    LoseLevel4();
    const double stopped = RunWater();
    ASSERT_EQ(first->gameStep, GameStep_End);
    EXPECT_TRUE(Shown(first->ndFail));
    EXPECT_EQ(Flow()->failCount, 1);
    // Waits for the old scene to be gone as well as for the new one to exist, so the time taken is
    // that of the finished restart.
    const double restarted = RunUntil([&first] { return !first && Scene(); }, 10);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_NEAR(restarted - stopped, 1.8, 0.05);
    App::RunFrames(1);   // the new scene starts
    EXPECT_EQ(Scene()->config.id, 4);
    EXPECT_TRUE(Scene()->pipePairs.empty());
    EXPECT_EQ(Scene()->gameStep, GameStep_Draw);
    EXPECT_EQ(Record()->GetLevel(), 4);
    EXPECT_TRUE(Dialogs().empty()) << "no failure dialog";
}

TEST_F(GameSceneTest, ATryOutPlaysTheMakersRecordAndItsWinSaysYouWinWithNoReward) {
    // A copy, so the try-out has a record of its own, as it would from the level maker.
    LevelConfig record = *ConfigMan::Instance()->GetLevelConfig(2, LevelListType_Normal, "a");
    Flow()->TryLevel(record);
    MireloGameScene* scene = Open(9);   // the flow's current level does not matter in a try-out
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->config.id, 2);
    EXPECT_TRUE(Shown(scene->ndEditor));
    EXPECT_FALSE(Shown(scene->ndNormal));
    EXPECT_EQ(scene->lblEditorLevel->text, "Level 2");
    EXPECT_TRUE(Shown(scene->ndHintView)) << "a try-out shows its lines";
    Solve();
    RunWater();
    ASSERT_EQ(scene->gameStep, GameStep_Win);
    EXPECT_EQ(Record()->GetLevel(), 1) << "a try-out books nothing";
    RunUntil([] { return HasDialog("NoticeView"); }, 5);
    ASSERT_TRUE(HasDialog("NoticeView"));
    EXPECT_FALSE(HasDialog("SuccessView"));

    // The notice did not end the scene, so this pointer still holds. After the two frames it no
    // longer does, and the checks have to ask for the scene again.
    scene->OnNextClicked();   // the following table level, tried out too
    App::RunFrames(2);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Scene()->config.id, 3);
    EXPECT_TRUE(Flow()->tryLevel);
    EXPECT_TRUE(Dialogs().empty()) << "the scene's end closed the notice";
}

TEST_F(GameSceneTest, RetryCountsAFailureRestartsAndOffersAnInterstitialOutsideATryOut) {
    AdsManager::Instance()->Init(0);
    Bridge()->SetAnswer("isInterstitialAdReady", 1);
    for (bool tryOut : {true, false}) {
        SCOPED_TRACE(tryOut ? "try-out" : "play");
        if (tryOut) Flow()->TryLevel(*ConfigMan::Instance()->GetLevelConfig(2, LevelListType_Normal, "a"));
        // Set in both passes because the try-out mode stays on in the flow after the first one and
        // would carry over into ordinary play.
        Flow()->tryLevel = tryOut;
        Flow()->failCount = 0;
        ASSERT_NE(Open(2), nullptr);
        // The bridge keeps its calls from both passes, so the check compares with the count before
        // this retry.
        const size_t adverts = Bridge()->CallsOf("showInterstitalAd").size();
        Scene()->RetryClicked();
        App::RunFrames(2);
        ASSERT_NE(Scene(), nullptr);
        EXPECT_EQ(Scene()->config.id, 2);
        EXPECT_EQ(Flow()->failCount, 1);
        EXPECT_EQ(Bridge()->CallsOf("showInterstitalAd").size(), adverts + (tryOut ? 0 : 1));
    }
}

TEST_F(GameSceneTest, OnANotchedScreenTheTopLeftControlsMoveDownFortyUnits) {
    for (int notch : {0, 1}) {
        // Must be answered before the scene opens, because the controls are placed as it starts.
        // Each pass opens a fresh scene, so the offset does not add up.
        Bridge()->SetAnswer("isNotchScreen", notch);
        ASSERT_NE(Open(2), nullptr);
        auto* rect = Scene()->ndLeftTop->GetComponent<RectTransform>();
        ASSERT_NE(rect, nullptr);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, notch ? -40.0f : 0.0f) << notch;
    }
}

TEST_F(GameSceneTest, HomeLeadsToTheStartScreenOrForAnotherListToTheLevelScreen) {
    struct Case {
        LevelListType list;
        const char* scene;
    };
    for (const Case c : {Case{LevelListType_Normal, "StartScene"}, Case{LevelListType_Girl, "LevelScene"}}) {
        SCOPED_TRACE(c.scene);
        // The list being played decides where home leads: the normal list goes to the start
        // screen, the other one tried here to the level screen.
        Flow()->levelListType = c.list;
        ASSERT_NE(Open(1), nullptr);
        Scene()->OnHomeClicked();
        App::RunFrames(2);
        ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
        EXPECT_EQ(SceneManager::GetActiveScene()->Name(), c.scene);
        EXPECT_EQ(Scene(), nullptr) << "the game scene ended";
    }
}

}  // namespace
