/*
 * Joins ports in small test levels and follows the water through the finished lines until the
 * level is won or failed. Drawing lasts until the water can run; then the step changes to
 * GameStep_CheckWin and a count of running water animations decides when the outcome may fall. A
 * second count follows the washing of the animals and delays only the success mark. The tests run
 * the game frame by frame and read these counts, the port records and the line renderers directly.
 */
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "game/config/Constant.h"
#include "engine/audio/AudioSource.h"
#include "game/frame/AudioPlayer.h"
#include "game/gameplay/Line.h"
#include "game/gameplay/LineAnimator.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace {
// Collects the water by its LineAnimator, so other children of the line view are left out. The
// order is that of the children, and a later test takes the last entry as the water it has just
// started.
std::vector<LineAnimator*> WaterLines() {
    std::vector<LineAnimator*> out;
    for (Node* n : MireloGameScene::Instance->ndLineView->Children())
        if (auto* a = n->GetComponent<LineAnimator>()) out.push_back(a);
    return out;
}
// Counts the ding sounds playing at this moment; empty slots and sources that have finished do not
// count.
int PlayingDings() {
    int n = 0;
    for (auto& source : AudioPlayer::Instance()->effects)
        if (source && source->node()->name == "Sounds/ding" && source->isPlaying()) ++n;
    return n;
}
bool Near(Vec2 a, Vec2 b) { return Vec2::Distance(a, b) < 1e-3f; }
}  // namespace

TEST_F(GameplayTest, TwoTapsStartTheirWaterInOneFrameAndTheLevelIsWonOnce) {
    ASSERT_NE(Play("Pairs"), nullptr);
    Join("Tap A", "Tub A");
    // One tub is still without a line, so the first joined pair must not start its water alone.
    EXPECT_EQ(Scene()->gameStep, GameStep_Draw);
    Join("Tap B", "Tub B");
    ASSERT_EQ(Scene()->gameStep, GameStep_CheckWin);
    EXPECT_EQ(Scene()->pourWaterAnimCount, 2);
    EXPECT_EQ(WaterLines().size(), 2u);
    EXPECT_FALSE(Scene()->ndStepBack->ActiveSelf());
    RunWater();
    EXPECT_EQ(Scene()->gameStep, GameStep_Win);
    EXPECT_TRUE(Scene()->IsAllFinishPortPoured());
    // The win is already reached; the extra seconds give a second booking time to show up before
    // the count is read.
    App::RunSeconds(3);
    EXPECT_EQ(Wins(), 1);
    EXPECT_EQ(Fails(), 0);
}

TEST_F(GameplayTest, ALineJoiningTwoTargetsFailsOnceTheWaterStops) {
    ASSERT_NE(Play("Pairs"), nullptr);
    Join("Tap A", "Tap B");
    // Tap to tap feeds no tub and leaves two ports free, so drawing goes on.
    EXPECT_EQ(Scene()->gameStep, GameStep_Draw);
    Join("Tub A", "Tub B");
    ASSERT_EQ(Scene()->gameStep, GameStep_CheckWin) << "every port is joined: the water runs";
    EXPECT_EQ(Scene()->pourWaterAnimCount, 1) << "one tap pours into the other";
    App::RunFrames(2);
    EXPECT_EQ(Fails(), 0) << "no outcome while water still moves";
    RunWater();
    EXPECT_EQ(Scene()->gameStep, GameStep_End);
    EXPECT_EQ(Fails(), 1);
    EXPECT_EQ(Wins(), 0);
    EXPECT_TRUE(Scene()->ndFail->ActiveSelf());
    EXPECT_FALSE(PortRecord("Tub A")->poured);
}

TEST_F(GameplayTest, WaterRunsFromTheTapEndOfALineDrawnFromATarget) {
    ASSERT_NE(Play("Pairs"), nullptr);
    Join("Tub A", "Tap A");
    Join("Tap B", "Tub B");
    ASSERT_EQ(Scene()->gameStep, GameStep_CheckWin);
    // The checks in the loop run only for water that starts at Tap A. Without this flag the test
    // would pass if there were no such water.
    bool reversed = false;
    for (LineAnimator* water : WaterLines())
        if (Near(water->linePoints.front(), PortOf("Tap A"))) {
            reversed = true;
            EXPECT_TRUE(Near(water->linePoints.back(), PortOf("Tub A")));
            EXPECT_TRUE(Near(water->lineRenderer->GetPosition(0).xy(), PortOf("Tap A")));
        }
    EXPECT_TRUE(reversed);
    RunWater();
    EXPECT_EQ(Wins(), 1);
}

TEST_F(GameplayTest, ATeeFedAtOnePortSendsWaterAlongBothOtherLines) {
    ASSERT_NE(Play("Fork"), nullptr);
    Join("Tap", "Tee/2");
    Join("Tee/1", "Tub A");
    EXPECT_EQ(Scene()->gameStep, GameStep_Draw);
    Join("Tee/0", "Tub B");
    ASSERT_EQ(Scene()->gameStep, GameStep_CheckWin);
    // Only the line from the tap carries water at first. The two lines below the tee start when it
    // arrives there, which is why the highest count is gathered frame by frame.
    EXPECT_EQ(Scene()->pourWaterAnimCount, 1);
    int most = 0;
    // The limit is on the game clock itself, not on the time since the pour, and keeps a pour that
    // never ends from hanging the test.
    while (Scene()->gameStep == GameStep_CheckWin && Time::time < 20) {
        App::RunFrames(1);
        most = std::max(most, Scene()->pourWaterAnimCount);
    }
    EXPECT_EQ(most, 2) << "both lines below the tee carried water at once";
    // Water that has arrived stays in the line view, so all three lines are still found after the
    // end.
    EXPECT_EQ(WaterLines().size(), 3u);
    EXPECT_EQ(Wins(), 1);
}

TEST_F(GameplayTest, WaterRunsAsSoonAsEveryTargetIsFedAndSparePortsStayFree) {
    ASSERT_NE(Play("EarlyWater"), nullptr);
    Join("Tap", "Cross/2");
    EXPECT_EQ(Scene()->gameStep, GameStep_Draw);
    EXPECT_FALSE(PortRecord("Tub")->poured) << "the trial flood leaves nothing behind";
    Join("Cross/3", "Tub");
    ASSERT_EQ(Scene()->gameStep, GameStep_CheckWin);
    // The level is finished with two of the cross's ports unjoined: what counts is that the tub is
    // fed, not that each port is used.
    EXPECT_FALSE(PortRecord("Cross/0")->used);
    EXPECT_FALSE(PortRecord("Cross/1")->used);
    RunWater();
    EXPECT_EQ(Wins(), 1);
    // Drawing ended with the pour: a spare port starts nothing any more.
    Touch(TouchPhase::Began, PortOf("Cross/0"));
    EXPECT_EQ(Scene()->currentLine, nullptr);
    EXPECT_FALSE(PortRecord("Cross/0")->used);
}

TEST_F(GameplayTest, LinesDrawnTowardsTheTapRunTheWaterWhileSparePortsAreFree) {
    ASSERT_NE(Play("EarlyWater"), nullptr);
    // Both lines are drawn against the flow, the one at the tub first, so neither the drawing
    // direction nor the order may matter to the water.
    Join("Tub", "Cross/3");
    EXPECT_EQ(Scene()->gameStep, GameStep_Draw);
    Join("Cross/2", "Tap");
    ASSERT_EQ(Scene()->gameStep, GameStep_CheckWin) << "the water runs back along both lines";
    EXPECT_FALSE(PortRecord("Cross/0")->used);
    RunWater();
    EXPECT_EQ(Wins(), 1);
    EXPECT_TRUE(PortRecord("Tub")->poured);
}

TEST_F(GameplayTest, WaterGrowsAlongATwoUnitLineOfFivePointsInFourTenths) {
    ASSERT_NE(Play("Pairs"), nullptr);
    Node* lineNode = Resources::Instantiate(Scene()->lineContainerPrefab, Scene()->ndLineView.Get());
    Line* line = lineNode->GetComponent<Line>();
    line->SetPoints({{0, 0}, {0.5f, 0}, {1, 0}, {1.5f, 0}, {2, 0}});
    ASSERT_EQ(line->GetPointCount(), 5);
    ASSERT_FLOAT_EQ(line->GetDistance(), 2);
    // The line was built by hand and joins no ports of the level, so two blank port records stand
    // in for its ends.
    auto from = std::make_shared<PipePort>(), to = std::make_shared<PipePort>();
    Scene()->ShowPourWaterAnim(from, to, line, false);
    ASSERT_EQ(Scene()->pourWaterAnimCount, 1);
    LineAnimator* water = WaterLines().back();
    // The duration is shared out by points, not by segments: 0.5 s over five points is 0.1 s each.
    // Four segments then take 4 × 0.1 = 0.4 s, so the water arrives before the full duration is
    // over.
    EXPECT_FLOAT_EQ(water->animationDuration, 0.5f);
    EXPECT_EQ(water->lineRenderer->positionCount(), 5);
    EXPECT_FLOAT_EQ(water->lineRenderer->startWidth, 0.23f);
    EXPECT_EQ(water->lineRenderer->colorGradient.colorKeys.front().color, Constant::WaterColor);

    double start = Time::time;
    // The two seconds are only a stop for water that never arrives; the bounds after the loop
    // judge the real time.
    while (Scene()->pourWaterAnimCount > 0 && Time::time - start < 2) {
        App::RunFrames(1);
        const auto& ps = water->lineRenderer->GetPositions();
        float elapsed = static_cast<float>(Time::time - start);
        // Each segment gets a fifth of the duration: the head is never ahead of 0.5 units per 0.1 s.
        EXPECT_LE(ps.back().x, elapsed * 5 + 1e-4f);
        // Points the water has not reached yet must not lie behind the ones before them, so x may
        // stay equal along the line but never fall.
        for (size_t i = 1; i < ps.size(); ++i) EXPECT_GE(ps[i].x, ps[i - 1].x) << "nothing drawn beyond the head";
    }
    double arrived = Time::time - start;
    EXPECT_GE(arrived, 0.4 - 1e-6);
    // The upper bound comes to 0.4 + 8 / 60, about 0.53 s.
    EXPECT_LE(arrived, 0.4 + 4 * 2.0 / 60 + 1e-6) << "four segments, each rounded up by at most two frames";
    EXPECT_EQ(water->lineRenderer->GetPosition(4), (Vec3{2, 0, 0}));
}

TEST_F(GameplayTest, TheWashingCountReachesZeroOnceAfterTheLastTargetIsWashed) {
    ASSERT_NE(Play("Pairs"), nullptr);
    Join("Tap B", "Tub B");
    Drag({PortOf("Tap A"), {-3.0f, 1.0f}, {-3.0f, -1.0f}, PortOf("Tub A")});   // the longer way
    ASSERT_EQ(Scene()->gameStep, GameStep_CheckWin);
    // Both tubs are counted as soon as the water starts, before either is reached. The count
    // therefore cannot touch zero between the first washing and the second.
    EXPECT_EQ(Scene()->cleanAnimCount, 2);
    // A negative time means not seen yet, so each moment is recorded once, in the first frame that
    // shows it.
    double pouredB = -1, pouredA = -1, success = -1;
    bool heardDing = false;
    int zeros = 0, lastCount = Scene()->cleanAnimCount;
    double until = Time::time + 12;
    while (Time::time < until) {
        App::RunFrames(1);
        if (pouredB < 0 && PortRecord("Tub B")->poured) pouredB = Time::time;
        if (pouredA < 0 && PortRecord("Tub A")->poured) pouredA = Time::time;
        if (success < 0 && Scene()->ndSuccesss->ActiveSelf()) success = Time::time;
        int count = Scene()->cleanAnimCount;
        // Counts the falls to zero and not the frames spent there, so a count that rose and fell
        // again would give 2.
        if (count == 0 && lastCount != 0) ++zeros;
        EXPECT_GE(count, 0);
        lastCount = count;
        int dings = PlayingDings();
        // Two tubs are washed in this run, yet at most one ding may sound at a time.
        EXPECT_LE(dings, 1);
        heardDing = heardDing || dings > 0;
    }
    ASSERT_GT(pouredA, pouredB) << "the longer line arrives later";
    EXPECT_EQ(zeros, 1);
    EXPECT_TRUE(heardDing);
    ASSERT_GT(success, 0);
    // The mark is measured from the later arrival, that of Tub A, with two and a half frames of
    // leeway.
    EXPECT_NEAR(success - pouredA, 2.0, 2.5 / 60) << "the mark waits for the last 2 s washing";
    EXPECT_EQ(Wins(), 1) << "the outcome does not wait for the washing";
    for (const char* tub : {"Tub A", "Tub B"}) {
        Node* animal = Scene()->ndGameView->GetChild(0)->Find(std::string(tub) + "/Animal");
        auto sprite = animal->GetComponent<SpriteRenderer>()->sprite;
        ASSERT_NE(sprite, nullptr);
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a test of the prefix.
        EXPECT_EQ(sprite->name.rfind("animal_1_", 0), 0u) << sprite->name;
    }
    EXPECT_EQ(Scene()->ndGameView->GetChild(0)->Find("Tub A/Water"), nullptr) << "the splash is gone";
    EXPECT_EQ(Scene()->ndGameView->GetChild(0)->Find("Tub A/Smoke"), nullptr) << "the steam is gone";
}
