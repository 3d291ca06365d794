// The board tells the player what it is doing: a refused segment flashes and sounds at the line's
// tip, joined ports look joined, the undo and hint buttons look disabled while they have nothing
// to do, and a failed level marks every target that stayed dry.
#include "engine/audio/AudioSource.h"
#include "engine/render/Button.h"
#include "engine/render/SpriteRenderer.h"
#include "game/frame/AudioPlayer.h"
#include "game/gameplay/Line.h"
#include "tests/game/gameplay/GameplayFixture.h"

#include <functional>

namespace {

class BoardFeedbackTest : public GameplayTest {
protected:
    static std::string PortLook(const std::string& port) {
        auto record = PortRecord(port);
        auto* ring = record && record->port ? record->port->GetComponent<SpriteRenderer>() : nullptr;
        return ring && ring->sprite ? ring->sprite->name : "<none>";
    }
    static bool Glows(const std::string& port) {
        auto record = PortRecord(port);
        Node* glow = record && record->port ? record->port->Find("Glow") : nullptr;
        return glow && glow->ActiveSelf();
    }
    static int Count(Node* parent, const std::string& name) {
        int n = 0;
        for (Node* child : parent->Children()) n += child->name == name;
        return n;
    }
    static int EffectsNamed(const std::string& clip) {
        int n = 0;
        for (const auto& ref : AudioPlayer::Instance()->effects)
            if (AudioSource* source = ref.Get()) n += source->node()->name.find(clip) != std::string::npos;
        return n;
    }
    static bool Interactable(const Ref<Node>& node) {
        Button* b = node ? node->GetComponent<Button>() : nullptr;
        return b && b->interactable;
    }
};

TEST_F(BoardFeedbackTest, ARefusedSegmentFlashesAndSoundsAtTheTipWhileTheLineWaits) {
    ASSERT_NE(Play("TouchLevel"), nullptr);
    Node* lines = Scene()->ndLineView.Get();
    const Vec2 tap = PortOf("Tap");
    Drag({tap, {tap.x, 1.0f}}, false);   // down to just above the wall: nothing refused yet
    EXPECT_EQ(Count(lines, "Refused"), 0);
    EXPECT_EQ(EffectsNamed("warning"), 0);

    MoveThrough({{tap.x, 1.0f}, {tap.x, -1.5f}});   // on through the wall
    ASSERT_EQ(Count(lines, "Refused"), 1) << "one flash, however long the finger pushes";
    EXPECT_EQ(EffectsNamed("warning"), 1);
    Line* line = Scene()->currentLine.Get();
    ASSERT_NE(line, nullptr) << "the line is still being drawn";
    EXPECT_GT(line->GetLastPoint().y, 0.2f) << "its tip stays at the last allowed point, above the wall";
    Node* flash = nullptr;
    for (Node* child : lines->Children())
        if (child->name == "Refused") flash = child;
    ASSERT_NE(flash, nullptr);
    EXPECT_LT(Vec2::Distance(flash->GetPosition().xy(), line->GetLastPoint()), 0.01f) << "at the tip";

    App::RunSeconds(0.5);
    EXPECT_EQ(Count(lines, "Refused"), 0) << "the flash fades and goes";
    MoveThrough({{tap.x, -1.5f}, {tap.x, -1.4f}});   // pushing again later flashes again
    EXPECT_EQ(Count(lines, "Refused"), 1);
}

TEST_F(BoardFeedbackTest, JoinedPortsLookJoinedAndFreeOnesGlow) {
    ASSERT_NE(Play("Pairs"), nullptr);
    for (const char* port : {"Tap A", "Tap B", "Tub A", "Tub B"}) {
        EXPECT_EQ(PortLook(port), "port") << port;
        EXPECT_TRUE(Glows(port)) << port;
    }
    EXPECT_FALSE(Interactable(Scene()->ndStepBack)) << "nothing to undo yet";

    Join("Tap A", "Tub A");
    EXPECT_EQ(PortLook("Tap A"), "port_used");
    EXPECT_EQ(PortLook("Tub A"), "port_used");
    EXPECT_FALSE(Glows("Tap A"));
    EXPECT_EQ(PortLook("Tap B"), "port");
    EXPECT_TRUE(Interactable(Scene()->ndStepBack));

    // A line started and let go before it reached a port frees its start port again.
    const Vec2 b = PortOf("Tap B");
    Drag({b, {b.x, 1.0f}}, false);
    EXPECT_EQ(PortLook("Tap B"), "port_used") << "taken while the line is drawn";
    Touch(TouchPhase::Ended, {b.x, 1.0f});
    EXPECT_EQ(PortLook("Tap B"), "port");
    EXPECT_TRUE(Glows("Tap B"));

    Scene()->UseStepBack();
    EXPECT_EQ(PortLook("Tap A"), "port");
    EXPECT_EQ(PortLook("Tub A"), "port");
    EXPECT_FALSE(Interactable(Scene()->ndStepBack)) << "the last line taken back: nothing left to undo";
}

TEST_F(BoardFeedbackTest, AHintButtonWithNothingMoreToShowLooksDisabled) {
    ASSERT_NE(Play("Pairs"), nullptr);   // played as level 2, which has solution lines to show
    EXPECT_TRUE(Interactable(Scene()->ndHint));
    Scene()->DrawHintLine();
    EXPECT_FALSE(Interactable(Scene()->ndHint)) << "the hint is already on the board";
}

TEST_F(BoardFeedbackTest, AFailedLevelMarksEveryTargetThatStayedDry) {
    const struct {
        const char* level;
        std::function<void()> draw;
        std::vector<const char*> dry;
    } cases[] = {
        {"Pairs", [] { Join("Tap A", "Tap B"), Join("Tub A", "Tub B"); }, {"Tub A", "Tub B"}},
        {"Fork",
         [] {   // the tap straight to one tub, a loop on the tee, the tee's stem to the other tub
             Drag({PortOf("Tap"), {-2.6f, 3.0f}, {-2.6f, -2.6f}, PortOf("Tub A")});
             Drag({PortOf("Tee/0"), {0.72f, -0.8f}, {-0.72f, -0.8f}, PortOf("Tee/1")});
             Drag({PortOf("Tee/2"), {2.6f, 1.6f}, {2.6f, -2.6f}, PortOf("Tub B")});
         },
         {"Tub B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_NE(Play(c.level), nullptr);
        c.draw();
        RunWater();
        ASSERT_EQ(Scene()->gameStep, GameStep_End) << "the level failed";
        App::RunSeconds(0.3);
        std::vector<Vec2> marks;
        for (Node* child : Scene()->ndGameView->Children())
            if (child->name == "Dry") marks.push_back(child->GetPosition().xy());
        ASSERT_EQ(marks.size(), c.dry.size());
        for (const char* target : c.dry) {
            const Vec2 at = PortRecord(target)->pipe->GetPosition().xy();
            EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [&](Vec2 m) {
                return std::abs(m.x - at.x) < 0.01f && m.y > at.y;
            })) << target << " is marked from above";
        }
    }
}

}  // namespace
