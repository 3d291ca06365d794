// The small scene components on the real engine: each on a node of its own in a running scene.
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Rigidbody3D.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/Constant.h"
#include "game/gameplay/CameraFlow.h"
#include "game/gameplay/CustomGravity.h"
#include "game/gameplay/Dot.h"
#include "game/gameplay/LeaderboardDogAnim.h"
#include "game/gameplay/MireloMultiAnim.h"
#include "game/gameplay/MoveComponent.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PosFlow.h"
#include "game/gameplay/RotateBall.h"
#include "game/gameplay/WolfAnim.h"
#include "game/gameplay/WormHelper.h"
#include "tests/game/gameplay/SceneFixture.h"

#include <cmath>

namespace {

class SceneComponentsTest : public SceneTest {
protected:
    // The base class starts the game first, then its scene is replaced by the development scene.
    // The one frame run here lets that scene settle before a test adds nodes of its own.
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadSceneNow("DevComponents"));
        App::RunFrames(1);
    }
};

TEST_F(SceneComponentsTest, TheIndicatorBouncesOffItsLimitsAndTellsItsThird) {
    Node* bar = Node::Create("Bar");
    Node* indicator = Node::Create("Indicator", bar);
    auto* anim = bar->AddComponent<MireloMultiAnim>();
    anim->indicator = indicator;
    App::RunFrames(1);   // Start: a cell is a 2.5th of the right limit
    // Holds the component's own movement, so that in the cases below only the direct calls of Step
    // move the indicator.
    anim->stopped = true;
    // With a cell of 60 the right limit is 2.5 × 60 = 150, the number behind the bounces below.
    EXPECT_FLOAT_EQ(anim->cell, 60);
    struct Case {
        float x, speed, dt;
        float endX, endSpeed;
    };
    // The first case goes from 145 by 308 × 0.05 = 15.4 to 160.4, which is 10.4 past the limit of
    // 150. The overshoot is folded back to 139.6 and the speed changes sign; the second case
    // mirrors it on the left. The last two stay inside the limits and keep their speed.
    for (const Case& c : {Case{145, 308, 0.05f, 139.6f, -308}, Case{-145, -308, 0.05f, -139.6f, 308},
                          Case{0, 308, 0.1f, 30.8f, 308}, Case{0, -308, 0.1f, -30.8f, -308}}) {
        SCOPED_TRACE(c.x);
        indicator->SetLocalPosition({c.x, 0, 0});
        anim->moveSpeed = c.speed;
        anim->Step(c.dt);
        EXPECT_NEAR(indicator->GetLocalPosition().x, c.endX, 1e-3);
        EXPECT_FLOAT_EQ(anim->moveSpeed, c.endSpeed);
    }
    // Only the distance from the middle counts, not the side. The borders lie at half a cell (30)
    // and one and a half cells (90), and a border value belongs to the outer part: 29 gives 0, 30
    // gives 1, 90 gives 2.
    for (auto [x, third] : {std::pair{29.f, 0}, {30.f, 1}, {-89.f, 1}, {90.f, 2}, {-150.f, 2}}) {
        indicator->SetLocalPosition({x, 0, 0});
        EXPECT_EQ(anim->GetPercentIndex(), third) << x;
    }
    // Every frame while not stopped; Stop holds it where it is.
    anim->stopped = false;
    indicator->SetLocalPosition({0, 0, 0});
    anim->moveSpeed = 308;
    App::RunFrames(6);
    // One frame moves the indicator by about 5 units at 60 frames a second, so a tolerance of 0.5
    // still catches a frame too many or too few.
    EXPECT_NEAR(indicator->GetLocalPosition().x, 308 * 6 * Time::fixedDeltaTime, 0.5);
    anim->Stop();
    const float held = indicator->GetLocalPosition().x;
    App::RunFrames(5);
    EXPECT_FLOAT_EQ(indicator->GetLocalPosition().x, held);
}

TEST_F(SceneComponentsTest, ADotTakesTheDarkModesColourAtOnce) {
    Node* n = Node::Create("Dot");
    auto* image = n->AddComponent<Image>();
    n->AddComponent<Dot>();
    App::RunFrames(1);
    EXPECT_EQ(image->color, Constant::DotColor);
    Record()->SetDarkMode(true);
    // No frame runs between the switch and this check, so the colour has to change within the
    // SetDarkMode call itself and not in a later update.
    EXPECT_EQ(image->color, Constant::DarkDotColor);
    Record()->SetDarkMode(false);
    EXPECT_EQ(image->color, Constant::DotColor);
    Destroy(n);
    App::RunFrames(1);
    Record()->SetDarkMode(true);   // a removed dot listens no more
}

TEST_F(SceneComponentsTest, CustomGravityPullsEveryBodyAlikeWhateverItsMass) {
    // Makes a ball at the origin that differs from the others only in mass and gravity scale. The
    // light and the heavy one share a scale and must fall alike, while the third has half the
    // scale and must reach half the speed.
    auto drop = [](float mass, float scale) {
        Node* n = Node::Create("Ball");
        auto* body = n->AddComponent<Rigidbody3D>();
        body->mass = mass;
        n->AddComponent<CustomGravity>()->gravityScale = scale;
        return body;
    };
    Rigidbody3D* light = drop(0.2f, 1), *heavy = drop(50, 1), *half = drop(1, 0.5f);
    App::RunFrames(61);
    EXPECT_FALSE(light->useGravity) << "the body's own gravity is off";
    // The tolerance of 0.25 leaves room for one step more or less, which changes the speed by 9.81
    // / 60, about 0.16.
    for (auto [body, expected] : {std::pair{light, -9.81f}, {heavy, -9.81f}, {half, -4.905f}})
        EXPECT_NEAR(body->velocity.y, expected, 0.25f) << "after a second";
    // Free fall from rest covers 9.81 / 2, about 4.9 units, in the first second.
    EXPECT_NEAR(light->GetNode()->GetPosition().y, -4.9f, 0.3f);
    EXPECT_FLOAT_EQ(light->velocity.x, 0);
}

TEST_F(SceneComponentsTest, TheDormantComponentsActOnlyOnceStarted) {
    // The turning ball and its follower.
    Node* ball = Node::Create("Ball");
    Node* follower = Node::Create("Follower");
    auto* turn = ball->AddComponent<RotateBall>();
    // Ten frames without a call of Rotate must leave the angle at exactly 0, so adding the
    // component alone starts nothing.
    App::RunFrames(10);
    EXPECT_FLOAT_EQ(ball->GetLocalRotation(), 0);
    turn->Rotate(follower);
    App::RunFrames(60);
    // Sixty frames turn the ball by about 50 degrees, less than one degree a frame, so the
    // tolerance of 1 allows for roughly one frame. The same check after Stop shows that the angle
    // is kept and not reset.
    EXPECT_NEAR(ball->GetLocalRotation(), 50, 1);
    EXPECT_FLOAT_EQ(follower->GetLocalRotation(), ball->GetLocalRotation());
    turn->Stop();
    App::RunFrames(10);
    EXPECT_NEAR(ball->GetLocalRotation(), 50, 1);

    // The followers keep the offset they had when started.
    Node* target = Node::Create("Target");
    Node* camera = Node::Create("Camera");
    Node* rider = Node::Create("Rider");
    target->SetPosition({1, 1, 0});
    camera->SetPosition({1, 3, -10});
    rider->SetPosition({2, 1, 0});
    auto* flow = camera->AddComponent<CameraFlow>();
    flow->target = target;
    auto* pos = rider->AddComponent<PosFlow>();
    pos->target = target;
    // The target moves after it was assigned but before the followers start. An offset taken at
    // assignment would therefore give other positions below than one taken at the start.
    target->SetPosition({4, 0, 0});
    App::RunFrames(1);
    EXPECT_FLOAT_EQ(camera->GetPosition().x, 1) << "not started";
    flow->StartFlow();
    pos->Follow();
    target->SetPosition({5, -2, 0});
    App::RunFrames(1);
    // At the start the camera stood at (1, 3) and the target at (4, 0), an offset of (-3, 3). With
    // the target at (5, -2) that gives (2, 1). The rider's offset of (-2, 1) gives (3, -1) in the
    // same way.
    EXPECT_FLOAT_EQ(camera->GetPosition().x, 2) << "the target moved by (1, -2) since the start";
    EXPECT_FLOAT_EQ(camera->GetPosition().y, 1);
    EXPECT_FLOAT_EQ(camera->GetPosition().z, -10);
    EXPECT_FLOAT_EQ(rider->GetPosition().x, 3);
    EXPECT_FLOAT_EQ(rider->GetPosition().y, -1);
    flow->StopFlow();
    target->SetPosition({0, 0, 0});
    App::RunFrames(1);
    // Had the camera still followed, the target at the origin would have drawn it to x = -3.
    EXPECT_FLOAT_EQ(camera->GetPosition().x, 2);
}

TEST_F(SceneComponentsTest, AMoverGoesToAndFroOverItsCellsThroughItsBody) {
    struct Case {
        // A pointer to the coordinate lets one loop measure the sideways and the upward mover
        // alike.
        MoveType type;
        float Vec3::*axis;
    };
    for (const Case& c : {Case{MoveType_LeftRight, &Vec3::x}, Case{MoveType_UpDown, &Vec3::y}}) {
        Node* n = Node::Create("Mover");
        n->SetPosition({1, 1, 0});
        n->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        auto* mover = n->AddComponent<MoveComponent>();
        App::RunFrames(1);
        // The reach to either side fits moveCount × gridSize / 2: here 4 × 0.5 / 2 = 1, and for
        // the probe further down 2 × 1 / 2 = 1.
        mover->Init(c.type, 4, {0.5f, 0.5f});   // one cell either way: 1 ± 1
        // Both start values lie outside the path on the wrong side, so the first position measured
        // replaces them.
        float lowest = 10, highest = -10;
        // The run must be long enough for the mover to touch both ends, since the extremes are
        // checked and not the position at the end.
        for (int frame = 0; frame < 240; ++frame) {
            App::RunFrames(1);
            const float v = n->GetPosition().*c.axis;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        EXPECT_NEAR(lowest, 0, 0.05f);
        EXPECT_NEAR(highest, 2, 0.05f);
        const Vec3 p = n->GetPosition();
        EXPECT_FLOAT_EQ(c.type == MoveType_LeftRight ? p.y : p.x, 1) << "the other axis stays";
        Destroy(n);
    }
    // The bounce itself: past the end, the overshoot comes back and the speed turns.
    MoveComponent probe;
    // The probe sits on no node, so NextPosition has to work from these fields and its arguments
    // alone. From 0.9 a step of 2 × 0.1 leads to 1.1, which is 0.1 past the end at 1, and comes
    // back to 0.9 with the speed at -2.
    probe.moveType = MoveType_LeftRight;
    probe.moveCount = 2;
    probe.gridSize = {1, 1};
    probe.startPos = {0, 0, 0};
    probe.moveSpeed = {2, 0, 0};
    EXPECT_FLOAT_EQ(probe.NextPosition({0.9f, 0, 0}, 0.1f).x, 0.9f);
    EXPECT_FLOAT_EQ(probe.moveSpeed.x, -2);
}

TEST_F(SceneComponentsTest, TheWalkerReachesTheMiddleInHalfASecondWalkingAndTheDogLoopsItsFrames) {
    Node* n = Node::Create("Walker");
    n->AddComponent<SpriteRenderer>();
    auto* wolf = n->AddComponent<WolfAnim>();
    auto* walker = n->AddComponent<Player>();
    App::RunFrames(1);
    bool arrived = false;
    walker->MoveToMiddle({2, -1}, [&] { arrived = true; });
    // The walking animation is started by MoveToMiddle itself, as no frame has run since the call.
    EXPECT_TRUE(wolf->animing);
    EXPECT_TRUE(wolf->looping);
    // The two runs bracket the arrival: the callback must still be silent 0.1 s before the walk's
    // length and must have come 0.1 s after it.
    App::RunSeconds(Player::kMoveSeconds - 0.1);
    EXPECT_FALSE(arrived);
    App::RunSeconds(0.2);
    EXPECT_TRUE(arrived);
    EXPECT_FLOAT_EQ(n->GetPosition().x, 2);
    EXPECT_FLOAT_EQ(n->GetPosition().y, -1);

    Node* row = Node::Create("Row");
    auto* image = row->AddComponent<Image>();
    auto* dog = row->AddComponent<LeaderboardDogAnim>();
    App::RunFrames(1);
    dog->Init(3);
    ASSERT_EQ(dog->currentAnimList.size(), 26u);
    ASSERT_NE(dog->currentAnimList[0], nullptr) << "dog_3_1";
    std::vector<std::shared_ptr<Sprite>> shown;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        // The picture is noted before the frame runs, so the one shown right after Init is caught
        // too. Only changes are stored, which makes equal neighbours in the list count as one
        // entry.
        if (shown.empty() || shown.back() != image->sprite) shown.push_back(image->sprite);
        App::RunFrames(1);
    }
    EXPECT_TRUE(dog->animing) << "looped";
    EXPECT_EQ(shown[1], dog->currentAnimList[2]) << "frames 1, 1 show as one, then 2";
    EXPECT_EQ(WormHelper::GetRotation(RotationType_Right), 90);
    EXPECT_EQ(WormHelper::GetRotation(RotationType_Left), 270);
    // A value that is neither of the two directions above falls back to no rotation.
    EXPECT_EQ(WormHelper::GetRotation(7), 0);
}

TEST_F(SceneComponentsTest, TheDevelopmentSceneShowsThemAtWork) {
    const Node* ball = Node::FindByName("Falling Ball");
    const Node* wall = Node::FindByName("Bottom Wall");
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(wall, nullptr);
    // Only the direction of the fall is compared, so the check does not depend on the height at
    // which the scene places the ball.
    const float top = ball->GetPosition().y;
    App::RunSeconds(0.5);
    EXPECT_LT(ball->GetPosition().y, top) << "falling";
    EXPECT_NE(Node::FindByName("Turning")->GetLocalRotation(), 0);
    EXPECT_NE(Node::FindByName("Multi Bar/Indicator")->GetLocalPosition().x, 0);
    App::RunSeconds(4);
    EXPECT_GT(ball->GetPosition().y, -0.6f) << "the ball starts again above the floor";
}

}  // namespace
