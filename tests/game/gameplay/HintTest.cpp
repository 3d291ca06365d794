// The helping items of the game scene: the hint and its lasting unlock, the step back through the
// item button, the skip after three failures, the hand of level 1, and a try-out's recorded lines.
#include "engine/core/TweenManager.h"
#include "engine/render/LineRenderer.h"
#include "game/config/AppConstant.h"
#include "game/gameplay/GuidePath.h"
#include "game/gameplay/ItemCount.h"
#include "tests/game/gameplay/SceneFixture.h"

namespace {

// The helpers ask Scene(), Record() and Bridge() afresh on each call, so they keep working after
// Open, Restart or a retry has put another scene in place. A scene pointer held across those calls
// would not.
class HintTest : public SceneTest {
protected:
    // A missing hint view counts as 0 lines, the same as an empty one, so a 0 here does not show
    // that the view exists.
    static int HintLines() { return Scene()->ndHintView ? Scene()->ndHintView->ChildCount() : 0; }
    static bool HintUnlocked(int level) {
        return Record()->IsItemUse(ItemType_HINT, LevelListType_Normal, level);
    }
    // This counts the calls made so far, not those of the current step. A test takes a reading
    // before the press and compares the difference.
    size_t VideosAsked() { return Bridge()->CallsOf("showRewardVideoAd").size(); }
};

// The cases share level 4 and the player's record, so their order matters: the unlocking case must
// come last. After it the level opens with its lines showing, and the check that the view starts
// hidden would fail for a case that followed.
TEST_F(HintTest, AHintPaidWithAWatchedAdvertStaysUnlockedForTheLevelAfterARestart) {
    struct Case {
        const char* what;
        bool ready, toTheEnd, unlocked;
    };
    const Case cases[] = {
        {"no advert ready", false, false, false},
        {"advert skipped", true, false, false},
        {"advert watched", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Open(4), nullptr);
        ASSERT_FALSE(Shown(Scene()->ndHintView));
        const size_t asked = VideosAsked();
        Bridge()->SetAnswer("isRewardVideoReady", c.ready ? 1 : 0);
        Scene()->OnHintClicked();
        // With no advert ready none is asked for, so there is nothing to finish; only the ready
        // cases bring an advert to its end.
        if (c.ready) {
            EXPECT_EQ(VideosAsked(), asked + 1);
            WatchRewardedVideo(c.toTheEnd);
        }
        EXPECT_EQ(HintUnlocked(4), c.unlocked);
        EXPECT_EQ(Shown(Scene()->ndHintView), c.unlocked);
        EXPECT_EQ(HintLines(), c.unlocked ? static_cast<int>(Scene()->config.lineHints.size()) : 0);
    }
    // Unlocked: a second press draws another set of lines with no advert.
    const size_t asked = VideosAsked();
    // The second press adds its set to the lines already there, so 3 lines would become 6. The
    // single count is kept because the restarted scene must show one set again, not two.
    const int lines = HintLines();
    Scene()->OnHintClicked();
    EXPECT_EQ(VideosAsked(), asked);
    EXPECT_EQ(HintLines(), 2 * lines);

    Restart();
    ASSERT_NE(Open(4), nullptr);
    EXPECT_TRUE(Shown(Scene()->ndHintView)) << "the lines show on start, unasked";
    EXPECT_EQ(HintLines(), lines);
    ASSERT_NE(Open(5), nullptr);
    EXPECT_FALSE(Shown(Scene()->ndHintView)) << "the unlock is for level 4 only";
}

TEST_F(HintTest, HintLinesAreTheSolutionInTheHintColourAndGoWhenALineStarts) {
    ASSERT_NE(Open(3), nullptr);
    const auto& solution = Scene()->config.lineHints;
    // Drawing is called directly, with no advert or item, so only the lines themselves are under
    // test.
    Scene()->DrawHintLine();
    ASSERT_EQ(HintLines(), static_cast<int>(solution.size()));
    for (int i = 0; i < HintLines(); ++i) {
        Line* line = Scene()->ndHintView->GetChild(i)->GetComponent<Line>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->color, Constant::HintColor);
        // The ids rise by one from -129: the first hint line has -129, the second -128, the third
        // -127.
        EXPECT_EQ(line->orderId, -129 + i);
        ASSERT_FALSE(line->points.empty());
        EXPECT_NEAR(line->points.front().x, solution[i].points.front().x, 1e-4);
        EXPECT_NEAR(line->points.back().y, solution[i].points.back().y, 1e-4);
    }
    EXPECT_TRUE(Scene()->pipePairs.empty()) << "hint lines are not joins";
    // They breathe a few times, all together, so they read apart from drawn lines by more than
    // their colour, then rest at full alpha (a breath that never ends redraws them every frame).
    auto alphas = [] {
        // The renderers are looked up again on each call, and the first alpha key stands for the
        // whole line. The .at(0) throws if a gradient has no alpha key, so that cannot pass
        // unseen.
        std::vector<float> out;
        for (LineRenderer* r : Scene()->ndHintView->GetComponentsInChildren<LineRenderer>())
            out.push_back(r->colorGradient.alphaKeys.at(0).alpha);
        return out;
    };
    // The loops below would pass with no renderers to look at, so the list must first be shown to
    // hold some.
    ASSERT_FALSE(alphas().empty());
    // One pulse fades the lines down and the next brings them back, so a breath lasts two pulses.
    // The 0.05 tolerance is there because frames need not land exactly on the end of a pulse.
    App::RunSeconds(MireloGameScene::kHintPulseSeconds);
    for (float a : alphas()) EXPECT_NEAR(a, MireloGameScene::kHintLowAlpha, 0.05);
    App::RunSeconds(MireloGameScene::kHintPulseSeconds);
    for (float a : alphas()) EXPECT_NEAR(a, 1.0, 0.05);
    // Two pulses have run out of 2 * kHintBreaths, which leaves 2 * kHintBreaths - 2; with 3
    // breaths that would be 4. The extra 0.05 s goes past the end, so from here the alpha can be
    // compared exactly.
    App::RunSeconds(MireloGameScene::kHintPulseSeconds * (2 * MireloGameScene::kHintBreaths - 2) + 0.05f);
    for (float a : alphas()) EXPECT_EQ(a, 1.0f) << "the breaths are over";
    // Half a pulse later a breath still running would be caught partway down. After a whole breath
    // it would be back near full alpha and look like rest.
    App::RunSeconds(MireloGameScene::kHintPulseSeconds / 2);
    for (float a : alphas()) EXPECT_EQ(a, 1.0f) << "and the lines rest";
    EXPECT_EQ(TweenManager::Kill(Scene()->ndHintView.Get()), 0) << "nothing left to move them";
    EXPECT_TRUE(Shown(Scene()->ndHint));
    EXPECT_FALSE(Shown(Scene()->ndStepBack));
    // The first point of a solution line lies on a port, so this touch starts a line, and that is
    // what swaps the hint for the step back.
    Touch(TouchPhase::Began, solution[0].points.front());
    EXPECT_FALSE(Shown(Scene()->ndHintView));
    EXPECT_FALSE(Shown(Scene()->ndHint));
    EXPECT_TRUE(Shown(Scene()->ndStepBack));
}

TEST_F(HintTest, StepBackTakesBackTheLastLineAndItsPortsAndAThirdDoesNothing) {
    ASSERT_NE(Open(3), nullptr);
    const std::vector<LineHint> solution = Scene()->config.lineHints;
    // With at least three solution lines, drawing two leaves the level unfinished, so it is still
    // in the draw step and a line can be taken back.
    ASSERT_GE(solution.size(), 3u);
    DrawLine(solution[0]);
    DrawLine(solution[1]);
    ASSERT_EQ(Scene()->pipePairs.size(), 2u);
    ASSERT_EQ(Scene()->gameStep, GameStep_Draw);
    // This is a copy because the step back removes the entry from pipePairs, where a reference
    // would be left dangling. The copy still reaches the two port records and can tell that the
    // line is gone.
    const Pair second = Scene()->pipePairs[1];
    ItemCount* button = Scene()->ndStepBack->GetComponent<ItemCount>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Record()->GetItemCount(ItemType_STEP_BACK), 3);   // a new player's

    button->OnUseItemClicked();
    App::RunFrames(1);
    ASSERT_EQ(Scene()->pipePairs.size(), 1u);
    EXPECT_FALSE(second.p1->used);
    EXPECT_FALSE(second.p2->used);
    EXPECT_FALSE(second.line) << "its line is gone";
    EXPECT_TRUE(Scene()->pipePairs[0].p1->used) << "the first line stays";
    EXPECT_EQ(Record()->GetItemCount(ItemType_STEP_BACK), 2);
    EXPECT_EQ(button->lblCount->text, "2");

    button->OnUseItemClicked();
    EXPECT_TRUE(Scene()->pipePairs.empty());
    EXPECT_EQ(Record()->GetItemCount(ItemType_STEP_BACK), 1);

    button->OnUseItemClicked();   // nothing left to take back: the item is kept
    EXPECT_TRUE(Scene()->pipePairs.empty());
    EXPECT_EQ(Record()->GetItemCount(ItemType_STEP_BACK), 1);

    // The freed ports join again, and the level is still won by its solution.
    Solve();
    RunWater();
    EXPECT_EQ(Scene()->gameStep, GameStep_Win);
}

TEST_F(HintTest, TheSceneControlsPayWithAnAdvertAndADebugBuildGivesThemFree) {
    ASSERT_NE(Open(3), nullptr);
    DrawLine(Scene()->config.lineHints[0]);
    ASSERT_EQ(Scene()->pipePairs.size(), 1u);
    Bridge()->SetAnswer("isRewardVideoReady", 1);
    Scene()->OnUndoClicked();
    WatchRewardedVideo(false);
    EXPECT_EQ(Scene()->pipePairs.size(), 1u) << "a skipped advert takes nothing back";
    // The second press asks for a new advert: the skipped one earned nothing that carries over.
    Scene()->OnUndoClicked();
    WatchRewardedVideo(true);
    EXPECT_TRUE(Scene()->pipePairs.empty());
    EXPECT_EQ(Record()->GetItemCount(ItemType_STEP_BACK), 3) << "the advert paid, not an item";

    const size_t asked = VideosAsked();
    // The flag is global, so it must be put back or later tests would get their items free. Only
    // EXPECT checks belong between the two assignments, since a failing ASSERT would return with
    // the flag still set.
    AppConstant::IsDebug = true;
    DrawLine(Scene()->config.lineHints[0]);
    Scene()->OnUndoClicked();
    Scene()->OnHintClicked();
    AppConstant::IsDebug = false;
    EXPECT_EQ(VideosAsked(), asked);
    EXPECT_TRUE(Scene()->pipePairs.empty());
    EXPECT_TRUE(HintUnlocked(3));
}

TEST_F(HintTest, TheSkipShowsAfterThreeFailuresAndMovesThePlayerToTheNextLevel) {
    Record()->ForceSetLevel(7);
    ASSERT_NE(Open(7), nullptr);
    // The button is checked before each retry, at 0, 1 and 2 failures. The third retry brings the
    // count to 3, which is checked after the loop. The frames after a retry let the level open
    // again before Scene() is read.
    for (int failures = 1; failures <= 3; ++failures) {
        EXPECT_FALSE(Shown(Scene()->ndSkip)) << failures - 1 << " failures";
        Scene()->RetryClicked();   // a retry counts as a failure
        App::RunFrames(2);
        ASSERT_NE(Scene(), nullptr);
        EXPECT_EQ(Scene()->config.id, 7);
    }
    EXPECT_EQ(Flow()->failCount, 3);
    ASSERT_TRUE(Shown(Scene()->ndSkip));

    Bridge()->SetAnswer("isRewardVideoReady", 1);
    Scene()->OnSkipClicked();
    WatchRewardedVideo(false);
    EXPECT_EQ(Record()->GetLevel(), 7) << "no skip without the whole advert";
    Scene()->OnSkipClicked();
    WatchRewardedVideo(true);
    App::RunFrames(2);
    EXPECT_EQ(Record()->GetLevel(), 8);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Scene()->config.id, 8);
    EXPECT_FALSE(Shown(Scene()->ndSkip)) << "the count starts again";
}

TEST_F(HintTest, LevelOneShowsItsLinesAndTheHandTracesTheFirstOneAboutOnceASecond) {
    ASSERT_NE(Open(1), nullptr);
    ASSERT_TRUE(Shown(Scene()->handGuide));
    EXPECT_TRUE(Shown(Scene()->ndHintView));
    auto* guide = Scene()->handGuide->GetComponent<GuidePath>();
    ASSERT_NE(guide, nullptr);
    const std::vector<PointPos> path = Scene()->config.lineHints.at(0).points;
    ASSERT_EQ(guide->pathPoints.size(), path.size());
    EXPECT_FALSE(guide->stopped);

    // The times the hand is put back on the first point.
    std::vector<double> starts;
    // Starting as true lets the very first frame count if the hand is already on the first point.
    // After that a start is noted only when the hand returns, so the frames start, start, off,
    // start give two entries, not three.
    bool away = true;
    // At about one trace a second, 3.5 s gives the three starts needed below, and so at least two
    // gaps to measure.
    for (double until = Time::time + 3.5; Time::time < until;) {
        App::RunFrames(1);
        Vec3 at = Scene()->handGuide->GetPosition();
        bool atStart = std::abs(at.x - path[0].x) < 1e-4f && std::abs(at.y - path[0].y) < 1e-4f;
        if (atStart && away) starts.push_back(Time::time);
        away = !atStart;
        if (!atStart) {   // on its way it stays on the line (a straight one on level 1)
            EXPECT_NEAR(at.x, path[0].x, 0.05);
        }
    }
    ASSERT_GE(starts.size(), 3u);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 1.0, 0.1);

    Touch(TouchPhase::Began, path.front());
    EXPECT_FALSE(Shown(Scene()->handGuide)) << "gone once the player draws";

    ASSERT_NE(Open(2), nullptr);
    EXPECT_FALSE(Shown(Scene()->handGuide));
}

TEST_F(HintTest, ATryOutWinRecordsTheDrawnLinesInOrderAndSaveWritesThemIntoTheLevel) {
    LevelConfig record = *ConfigMan::Instance()->GetLevelConfig(3, LevelListType_Normal, "a");
    // The lines are copied before the record's own are cleared, since they are what the test
    // draws. The record is a copy as well, so clearing it leaves the loaded level alone.
    const std::vector<LineHint> drawn = record.lineHints;
    record.lineHints.clear();   // a new level: no solution lines yet
    // The record has to be handed over before Open, which starts the scene that plays it.
    Flow()->TryLevel(record);
    ASSERT_NE(Open(3), nullptr);
    for (const LineHint& line : drawn) DrawLine(line);
    RunWater();
    ASSERT_EQ(Scene()->gameStep, GameStep_Win);
    ASSERT_TRUE(Scene()->cacheLineHints.has_value());
    const std::vector<LineHint>& recorded = *Scene()->cacheLineHints;
    ASSERT_EQ(recorded.size(), drawn.size());
    for (size_t i = 0; i < recorded.size(); ++i) {
        // Ids count from 1, so entry 0 has id 1, and entry i belongs to pipePairs[i]. The points
        // are compared with those of the line in the scene, which come from the drag, not with the
        // points in the config.
        EXPECT_EQ(recorded[i].id, static_cast<int>(i + 1));
        const auto& points = Scene()->pipePairs[i].line->points;
        ASSERT_EQ(recorded[i].points.size(), points.size());
        EXPECT_EQ(recorded[i].points.back().x, points.back().x);
        EXPECT_EQ(recorded[i].points.back().y, points.back().y);
    }

    Scene()->OnSaveClicked();
    // The saved level is looked up in the editor's group, not in group "a" that the record was
    // copied from.
    LevelConfig* saved = ConfigMan::Instance()->GetLevelConfig(3, LevelListType_Normal, Flow()->editorGroup);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->lineHints.size(), drawn.size());
    EXPECT_EQ(saved->lineHints[2].id, 3);
    EXPECT_EQ(Flow()->levelConfig->lineHints.size(), drawn.size());
}

}  // namespace
