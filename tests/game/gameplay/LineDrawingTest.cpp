/*
 * Sends finger touches to a level and checks how lines start, grow, join two ports or vanish. A
 * touch that begins on a free port makes the current line, moves add points to it unless they are
 * too close or blocked, and reaching another free port turns it into an entry in pipePairs with
 * both ports marked as used. Lifting the finger before that removes the line. SetUp loads the
 * level and finds the tap first, as the joining helpers start from it.
 */
#include "game/gameplay/Line.h"
#include "tests/game/gameplay/GameplayFixture.h"

// The touch rules, on a level with a tap, two tubs, a wall across the middle (x −1…1, y −0.2…0.2)
// and two ports 0.4 apart on the left (Near1 at x −2.4, Near2 at x −2.0, y 1).
class LineDrawingTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        ASSERT_NE(Play("TouchLevel"), nullptr);
        tap = PortOf("Tap");
    }
    static Line* Current() { return Scene()->currentLine.Get(); }
    // No line gives -1, to keep it apart from a line with a single point, which has 0 segments.
    static int Segments(Line* line) { return line ? line->node()->ChildCount() : -1; }
    // Round the left end of the wall, or round its right end.
    void JoinLeft(const std::string& to) { Drag({tap, {-1.5f, 0.6f}, {-1.5f, -0.6f}, PortOf(to)}); }
    // The turning points lie at x 1.5, beyond the wall's end at 1, so the way down from 0.6 to
    // -0.6 passes clear of it.
    void JoinRight(const std::string& to) { Drag({tap, {1.5f, 0.6f}, {1.5f, -0.6f}, PortOf(to)}); }
    Vec2 tap;
};

TEST_F(LineDrawingTest, AUsedPortStartsNothingAndItsMovesDrawNothing) {
    JoinLeft("Tub A");
    ASSERT_EQ(Scene()->pipePairs.size(), 1u);
    Touch(TouchPhase::Began, tap);
    EXPECT_FALSE(Scene()->hasTouch);
    EXPECT_EQ(Current(), nullptr);
    // This is a full path to a free tub, one that would join if the touch had started a line.
    MoveThrough({tap, {1.5f, 0.6f}, {1.5f, -0.6f}, PortOf("Tub B")});
    Touch(TouchPhase::Ended, PortOf("Tub B"));
    EXPECT_EQ(Scene()->pipePairs.size(), 1u);
    EXPECT_FALSE(PortRecord("Tub B")->used);
}

TEST_F(LineDrawingTest, ATouchOffEveryPortStartsNothing) {
    Touch(TouchPhase::Began, {0, 2.0f});
    EXPECT_FALSE(Scene()->hasTouch);
    // Moving onto a port is not enough: only a touch that begins on one starts a line.
    Touch(TouchPhase::Moved, PortOf("Tub B"));
    Touch(TouchPhase::Ended, PortOf("Tub B"));
    EXPECT_TRUE(Scene()->pipePairs.empty());
    EXPECT_EQ(Scene()->ndLineView->ChildCount(), 0);
}

TEST_F(LineDrawingTest, APointCloserThanTheMinimumDistanceIsNotAdded) {
    Touch(TouchPhase::Began, tap);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetPointCount(), 1);
    EXPECT_EQ(Current()->GetLastPoint(), tap);
    Touch(TouchPhase::Moved, tap + Vec2{0, -0.05f});
    EXPECT_EQ(Current()->GetPointCount(), 1);
    EXPECT_EQ(Segments(Current()), 0);
    // The distance is taken from the last point that was kept. The refused one at 0.05 left no
    // trace, so this point is 0.15 from the tap, and that is also the line's whole length.
    Touch(TouchPhase::Moved, tap + Vec2{0, -0.15f});
    EXPECT_EQ(Current()->GetPointCount(), 2);
    EXPECT_EQ(Segments(Current()), 1);
    EXPECT_NEAR(Current()->GetDistance(), 0.15f, 1e-3f);
}

TEST_F(LineDrawingTest, ASegmentNearAnObstacleIsRefusedUntilTheFingerComesBack) {
    Drag({tap, {0.15f, 0.4f}}, false, 0.2f);
    ASSERT_NE(Current(), nullptr);
    int points = Current()->GetPointCount();
    // The point itself is outside the wall, but the cast has a width. If 0.04 above the wall
    // leaves 0.025 clear, the cast reaches 0.015, and 0.01 above is too near.
    Touch(TouchPhase::Moved, {0.15f, 0.21f});   // the cast would touch the wall's top at 0.2
    EXPECT_EQ(Current()->GetPointCount(), points);
    Touch(TouchPhase::Moved, {0.15f, 0.24f});   // 0.025 clear: allowed
    EXPECT_EQ(Current()->GetPointCount(), points + 1);
    Touch(TouchPhase::Moved, {0.15f, -0.6f});   // straight through the wall
    EXPECT_EQ(Current()->GetPointCount(), points + 1);
    EXPECT_EQ(Current()->GetLastPoint(), (Vec2{0.15f, 0.24f}));
    // Refused moves do not shift the last point, so this segment is cast from (0.15, 0.24) to
    // (1.4, 0.3) and stays above the wall all the way.
    Touch(TouchPhase::Moved, {1.4f, 0.3f});     // round the end of the wall
    EXPECT_EQ(Current()->GetPointCount(), points + 2);
    MoveThrough({{1.4f, 0.3f}, {1.4f, -1.0f}, PortOf("Tub B")});
    Touch(TouchPhase::Ended, PortOf("Tub B"));
    ASSERT_EQ(Scene()->pipePairs.size(), 1u);
    for (Vec2 p : Scene()->pipePairs[0].line->GetPoints())
        EXPECT_FALSE(p.x > -1.0f && p.x < 1.0f && p.y > -0.2f && p.y < 0.2f) << p.x << "," << p.y;
}

TEST_F(LineDrawingTest, TheLineEndsOnAFreePortButNotOnItsOwnStart) {
    Drag({tap, tap + Vec2{0.8f, 0}}, false);
    Touch(TouchPhase::Moved, tap + Vec2{0.15f, 0});   // back within 0.3 of its own start
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(Scene()->pipePairs.empty());
    Vec2 tub = PortOf("Tub B");
    // The finger stops 0.2 across and 0.1 up from the tub's port, about 0.22 away and within the
    // reach of 0.3, so the line jumps to the port itself.
    Drag({tap + Vec2{0.15f, 0}, {1.6f, 0.6f}, tub + Vec2{0.2f, 0.1f}}, false);
    ASSERT_EQ(Scene()->pipePairs.size(), 1u);
    // This is a reference into pipePairs, so it holds only as long as no pair is added or removed;
    // the drag below is expected to add none.
    const Pair& pair = Scene()->pipePairs[0];
    EXPECT_EQ(pair.p1, PortRecord("Tap"));
    EXPECT_EQ(pair.p2, PortRecord("Tub B"));
    EXPECT_TRUE(pair.p1->used);
    EXPECT_TRUE(pair.p2->used);
    EXPECT_EQ(pair.line->GetLastPoint(), tub) << "the port's own position is the last point";
    EXPECT_EQ(Current(), nullptr);
    // The same finger moving on draws nothing more.
    int segments = Segments(pair.line.Get());
    Drag({tub, PortOf("Tub A")}, true);
    EXPECT_EQ(Scene()->pipePairs.size(), 1u);
    EXPECT_EQ(Segments(pair.line.Get()), segments);
    EXPECT_FALSE(PortRecord("Tub A")->used);
}

TEST_F(LineDrawingTest, OfTwoPortsInReachTheEarlierInTheListWinsNotTheNearest) {
    // Near2 is the later child, so its port comes first in the list.
    Drag({tap, {-3.0f, 2.5f}, {-3.0f, 0.5f}}, false);
    // The way here ran down x -3.0, which is 0.6 from Near1 and out of reach, so neither port can
    // have taken the line yet.
    ASSERT_TRUE(Scene()->pipePairs.empty());
    Touch(TouchPhase::Moved, {-2.25f, 1.0f});   // 0.15 from Near1, 0.25 from Near2
    ASSERT_EQ(Scene()->pipePairs.size(), 1u);
    EXPECT_EQ(Scene()->pipePairs[0].p2->pipe->name, "Near2");
    EXPECT_EQ(Scene()->pipePairs[0].line->GetLastPoint(), (Vec2{-2.0f, 1.0f}));
}

TEST_F(LineDrawingTest, LiftingTheFingerEarlyRemovesTheLineAndFreesItsPort) {
    Drag({tap, {1.0f, 1.5f}}, true);
    // The removed line needs a frame to leave the line view before its children are counted.
    App::RunFrames(1);
    EXPECT_TRUE(Scene()->pipePairs.empty());
    EXPECT_EQ(Current(), nullptr);
    EXPECT_FALSE(PortRecord("Tap")->used);
    EXPECT_EQ(Scene()->ndLineView->ChildCount(), 0);
    JoinRight("Tub B");   // the port can start a line again
    EXPECT_EQ(Scene()->pipePairs.size(), 1u);
}

TEST_F(LineDrawingTest, OnlyTheFirstFingerDraws) {
    Touch(TouchPhase::Began, tap, 0);
    Touch(TouchPhase::Began, PortOf("Tub A"), 1);
    EXPECT_FALSE(PortRecord("Tub A")->used) << "a second finger starts no line";
    Touch(TouchPhase::Moved, PortOf("Near2"), 1);
    EXPECT_TRUE(Scene()->pipePairs.empty());
    // The first finger's line has outlived the touches of the second and can still be finished.
    MoveThrough({tap, {1.6f, 0.6f}, PortOf("Tub B")});
    ASSERT_EQ(Scene()->pipePairs.size(), 1u);
    EXPECT_EQ(Scene()->pipePairs[0].p1, PortRecord("Tap"));
}

TEST_F(LineDrawingTest, EachNewLineDrawsOverTheEarlierOnes) {
    Touch(TouchPhase::Began, tap);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->orderId, -129);
    Touch(TouchPhase::Ended, tap);
    JoinLeft("Tub A");
    // The dropped line does not give its number back: it had -129, this one gets -128, and -127 is
    // ready for the next.
    EXPECT_EQ(Scene()->pipePairs.at(0).line->orderId, -128);
    EXPECT_EQ(Scene()->startLineSortingOrder, -127);
    EXPECT_FLOAT_EQ(Scene()->pipePairs.at(0).line->lineWidth, Scene()->lineWidth);
}

TEST_F(LineDrawingTest, AStartedLineHidesTheHintAndShowsStepBack) {
    // No hint was asked for here, so the view is switched on by hand to give the touch something
    // to hide.
    Scene()->ndHintView->SetActive(true);
    Touch(TouchPhase::Began, tap);
    EXPECT_FALSE(Scene()->ndHintView->ActiveSelf());
    EXPECT_FALSE(Scene()->ndHint->ActiveSelf());
    EXPECT_TRUE(Scene()->ndStepBack->ActiveSelf());
}
