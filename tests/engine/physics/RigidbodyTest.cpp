/*
 * Steps bodies through the frame loop and compares their motion with values worked out by hand.
 * The tests count one physics step of 1/60 s per frame, so RunFrames(60) is one second of
 * simulation. PullDown and Walker act from FixedUpdate, once per step, and so stay in time with
 * the solver. The remaining tests cover how bodies, nodes and colliders keep in line when one of
 * them is moved, added, removed or switched to another type.
 */
#include "PhysicsFixture.h"

namespace {
// What a custom-gravity behaviour does: a mass-independent pull added every physics step.
class PullDown : public Component {
public:
    // Equal to the default world gravity, so a body pulled by this alone should fall exactly like
    // one under normal gravity.
    Vec2 acceleration{0, -9.81f};

protected:
    void FixedUpdate() override { GetComponent<Rigidbody2D>()->AddForce(acceleration, ForceMode::Acceleration); }
};

// What a moving obstacle does: a kinematic body walked along x through MovePosition.
class Walker : public Component {
public:
    float speed = 2;

protected:
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody2D>();
        // The speed is per second and a step lasts 1/60 s, so a speed of 2 moves the body 1/30 per
        // step and 1 unit in 30 steps.
        rb->MovePosition(rb->GetPosition() + Vec2{speed / 60.f, 0});
    }
};

// Semi-implicit Euler from rest: after n steps of h, y = -g h^2 n (n + 1) / 2.
float FallAfter(int steps, float g = 9.81f) { return -g * steps * (steps + 1) / 2.f / 3600.f; }
}  // namespace

TEST_F(PhysicsTest, ADynamicBodyFallsUnderGravityAndCarriesItsNodeAndColliders) {
    Node* ball = Circle("Ball", {0, 10}, 0.25f);
    // The child has a collider but no body of its own, so it has to be carried along by the ball's
    // body.
    auto* child = Box("Child", {1, 10}, {0.2f, 0.2f}, Layers::Default, ball);
    auto* rb = ball->AddComponent<Rigidbody2D>();
    App::RunFrames(60);
    // After 60 steps the sum gives 9.81 * 60 * 61 / 2 / 3600, about 4.99, so the ball is near y =
    // 5.01. The exact integral would give 4.905, which is outside the tolerance.
    EXPECT_NEAR(ball->GetPosition().y, 10 + FallAfter(60), 1e-3f);
    EXPECT_NEAR(ball->GetPosition().x, 0, 1e-5f);
    EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(child->GetPosition().y, ball->GetPosition().y, 1e-4f);
    Vec2 at = ball->GetPosition().xy();
    EXPECT_TRUE(Has(at, ball));
    EXPECT_TRUE(Has(at + Vec2{1, 0}, child));
    EXPECT_FALSE(Has({0, 10}, ball));
}

TEST_F(PhysicsTest, GravityScaleAndWorldGravityShapeTheFall) {
    Node* a = Circle("A", {0, 0}, 0.1f);
    Node* b = Circle("B", {5, 0}, 0.1f);
    a->AddComponent<Rigidbody2D>()->gravityScale = 0;
    b->AddComponent<Rigidbody2D>()->gravityScale = 2;
    // Gravity now points along x with strength 1, so B moves sideways and not down. Thirty steps
    // at scale 2 carry it 2 * 0.129, to about x = 5.26, while A at scale 0 must not move at all.
    Physics2D::SetGravity({1, 0});
    App::RunFrames(30);
    EXPECT_EQ(a->GetPosition().xy(), (Vec2{0, 0}));
    EXPECT_NEAR(b->GetPosition().x, 5 - 2 * FallAfter(30, 1), 1e-4f);
    EXPECT_NEAR(b->GetPosition().y, 0, 1e-5f);
}

TEST_F(PhysicsTest, ADynamicBodyComesToRestOnAStaticCollider) {
    Box("Floor", {0, 0}, {4, 1}, Layers::Default);
    Node* ball = Circle("Ball", {0, 3}, 0.25f);
    ball->AddComponent<Rigidbody2D>();
    App::RunFrames(180);
    // The floor's top is at 0.5 and the ball's centre rests one radius above it. Three seconds are
    // ample for the drop of 2.25 and for settling; the tolerance allows for the small overlap or
    // gap a solver leaves.
    EXPECT_NEAR(ball->GetPosition().y, 0.5f + 0.25f, 0.02f);
}

TEST_F(PhysicsTest, AccelerationForceIgnoresMassLikeGravity) {
    Node* heavy = Circle("Heavy", {0, 0}, 0.1f);
    auto* rb = heavy->AddComponent<Rigidbody2D>();
    // World gravity is switched off for this body so that PullDown alone moves it; otherwise it
    // would fall twice as fast as the light one.
    rb->gravityScale = 0;
    rb->mass = 5;
    heavy->AddComponent<PullDown>();
    Node* light = Circle("Light", {3, 0}, 0.1f);
    light->AddComponent<Rigidbody2D>()->mass = 0.2f;
    App::RunFrames(30);
    EXPECT_NEAR(heavy->GetPosition().y, FallAfter(30), 1e-3f);
    EXPECT_NEAR(light->GetPosition().y, FallAfter(30), 1e-3f);
}

TEST_F(PhysicsTest, ForcesAndImpulsesScaleWithMass) {
    Physics2D::SetGravity({0, 0});
    Node* n = Circle("Puck", {0, 0}, 0.1f);
    auto* rb = n->AddComponent<Rigidbody2D>();
    rb->mass = 2;
    // An impulse is divided by the mass: 4 / 2 gives 2 units/s.
    rb->AddForce({4, 0}, ForceMode::Impulse);   // 2 units/s
    App::RunFrames(1);
    EXPECT_NEAR(rb->velocity.x, 2, 1e-4f);
    // VelocityChange ignores the mass, so the full 1 is added and the speed becomes 3.
    rb->AddForce({1, 0}, ForceMode::VelocityChange);
    App::RunFrames(1);
    EXPECT_NEAR(rb->velocity.x, 3, 1e-4f);
    rb->AddForce({120, 0}, ForceMode::Force);   // 60 units/s^2 for one 1/60 s step
    App::RunFrames(1);
    // 120 / 2 is 60 units/s^2, which adds 1 over one step. The force must act for that step only.
    EXPECT_NEAR(rb->velocity.x, 4, 1e-4f);
    rb->velocity = {0, 0};
    App::RunFrames(1);
    EXPECT_EQ(rb->velocity, (Vec2{0, 0}));
    float x = n->GetPosition().x;
    App::RunFrames(5);
    EXPECT_EQ(n->GetPosition().x, x);
}

TEST_F(PhysicsTest, MovePositionCarriesAKinematicBodyAndItsColliders) {
    Node* block = Box("Block", {0, 0}, {0.5f, 0.5f});
    auto* rb = block->AddComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Kinematic;
    rb->MovePosition({1, 0.5f});
    EXPECT_EQ(block->GetPosition().xy(), (Vec2{0, 0}));   // only at the next physics step
    App::RunFrames(1);
    EXPECT_NEAR(block->GetPosition().x, 1, 1e-5f);
    EXPECT_NEAR(block->GetPosition().y, 0.5f, 1e-5f);
    // The jump is made with a velocity for one step; it must be back at zero afterwards, or the
    // body would drift on during the next 30 frames.
    EXPECT_EQ(rb->velocity, (Vec2{0, 0}));
    App::RunFrames(30);   // kinematic: no fall
    EXPECT_NEAR(block->GetPosition().y, 0.5f, 1e-5f);
    EXPECT_TRUE(Has({1.2f, 0.7f}, block));
    EXPECT_FALSE(Has({0, 0}, block));
    // The block's top is now at y = 0.75, within reach of a cast that runs from 3 down to 0, so
    // casts see the moved collider as well.
    EXPECT_TRUE(Physics2D::CircleCast({1, 3}, 0.015f, {0, -1}, 3, Layers::GetMask({"Forbidden"})));

    block->AddComponent<Walker>();
    App::RunFrames(30);
    EXPECT_NEAR(block->GetPosition().x, 2, 1e-3f);
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOne) {
    Physics2D::SetGravity({0, 0});
    Node* pusher = Box("Pusher", {0, 0}, {0.5f, 0.5f}, Layers::Default);
    auto* rb = pusher->AddComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Kinematic;
    pusher->AddComponent<Walker>();
    Node* ball = Circle("Ball", {1, 0}, 0.2f);
    ball->AddComponent<Rigidbody2D>();
    App::RunFrames(60);
    // After 60 steps the pusher's centre is at x = 2 and its right face at 2.25, so a ball of
    // radius 0.2 must be at 2.45 or beyond. The lower bound leaves room for a slight overlap in
    // the solver.
    EXPECT_GT(ball->GetPosition().x, 2.4f);
}

TEST_F(PhysicsTest, MovingABodysNodeTeleportsTheBody) {
    Node* ball = Circle("Ball", {0, 0}, 0.25f);
    auto* rb = ball->AddComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Kinematic;
    App::RunFrames(1);
    // Moving the node by hand wins over the body's old position. The query and the body's own
    // position must agree before another step runs, and that step must not pull the node back.
    ball->SetPosition({4, 4});
    EXPECT_TRUE(Has({4, 4}, ball));
    EXPECT_NEAR(rb->GetPosition().x, 4, 1e-5f);
    App::RunFrames(1);
    EXPECT_NEAR(ball->GetPosition().x, 4, 1e-5f);
}

TEST_F(PhysicsTest, RemovingTheBodyLeavesTheColliderStaticWhereItIs) {
    Node* piece = Circle("Piece", {0, 5}, 0.25f);
    auto* rb = piece->AddComponent<Rigidbody2D>();
    App::RunFrames(10);
    ASSERT_LT(piece->GetPosition().y, 5);
    Destroy(rb);   // gone at the end of this frame, after its last step
    App::RunFrames(1);
    Vec3 at = piece->GetPosition();
    App::RunFrames(20);
    EXPECT_EQ(piece->GetPosition(), at);
    // The collider stays in the world without its body, at the place where the fall ended and not
    // where it was created.
    EXPECT_TRUE(Has(at.xy(), piece));
    EXPECT_EQ(piece->GetComponent<CircleCollider2D>()->AttachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, ABodyAddedLaterTakesTheCollidersOfItsNodeAndChildren) {
    Node* root = Circle("Root", {0, 0}, 0.25f);
    Node* child = Box("Child", {1, 0}, {0.2f, 0.2f}, Layers::Default, root);
    // The query puts the collider into the world as a static one first, so the body added next has
    // to take over existing shapes.
    EXPECT_TRUE(Has({0, 0}, root));
    auto* rb = root->AddComponent<Rigidbody2D>();
    // The attachment is visible at once, for the child's collider too, without a frame in between.
    EXPECT_EQ(child->GetComponent<BoxCollider2D>()->AttachedRigidbody(), rb);
    App::RunFrames(30);
    float y = root->GetPosition().y;
    EXPECT_LT(y, -1);
    EXPECT_TRUE(Has({1, y}, child));
    EXPECT_FALSE(Has({1, 0}, child));
}

TEST_F(PhysicsTest, AnUnsimulatedOrStaticBodyStaysAndOnlySimulatedOnesAreFound) {
    Node* a = Circle("A", {0, 0}, 0.25f);
    auto* rb = a->AddComponent<Rigidbody2D>();
    rb->simulated = false;
    App::RunFrames(10);
    EXPECT_EQ(a->GetPosition().y, 0);
    // A body that is not simulated takes its colliders out of queries, whereas a static one merely
    // stops moving and is still found.
    EXPECT_FALSE(Has({0, 0}, a));
    rb->simulated = true;
    rb->bodyType = RigidbodyType2D::Static;
    App::RunFrames(10);
    EXPECT_EQ(a->GetPosition().y, 0);
    EXPECT_TRUE(Has({0, 0}, a));
    // Switching back to Dynamic must make the body fall again, even after it has spent frames as
    // unsimulated and static.
    rb->bodyType = RigidbodyType2D::Dynamic;
    App::RunFrames(10);
    EXPECT_LT(a->GetPosition().y, 0);
}
