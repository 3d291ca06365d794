/*
 * Sets the scene's small components going in Start, each through its own start call, and skips
 * those whose reference is empty. Two loops then run on: Update lifts the ball back to its
 * starting height, and Walk sends the player from side to side by calling itself at the end of
 * each walk.
 */
#include "game/gameplay/ComponentsShowcase.h"

#include "engine/core/Node.h"
#include "engine/physics/Rigidbody3D.h"
#include "engine/resources/Reflection.h"
#include "game/gameplay/CameraFlow.h"
#include "game/gameplay/LeaderboardDogAnim.h"
#include "game/gameplay/MoveComponent.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PosFlow.h"
#include "game/gameplay/RotateBall.h"

void ComponentsShowcase::Reflect(TypeInfo& t) {
    t.Field("rotateBall", &ComponentsShowcase::rotateBall)
        .Field("rotateFollower", &ComponentsShowcase::rotateFollower)
        .Field("mover", &ComponentsShowcase::mover)
        .Field("posFlow", &ComponentsShowcase::posFlow)
        .Field("cameraFlow", &ComponentsShowcase::cameraFlow)
        .Field("player", &ComponentsShowcase::player)
        .Field("dog", &ComponentsShowcase::dog)
        .Field("fallingBall", &ComponentsShowcase::fallingBall)
        .Field("fallFloor", &ComponentsShowcase::fallFloor);
}

void ComponentsShowcase::Start() {
    if (RotateBall* ball = rotateBall.Get()) ball->Rotate(rotateFollower.Get());
    if (MoveComponent* m = mover.Get()) m->Init(MoveType_LeftRight, 4, {0.5f, 0.5f});
    if (PosFlow* f = posFlow.Get()) f->Follow();
    if (CameraFlow* f = cameraFlow.Get()) f->StartFlow();
    if (LeaderboardDogAnim* d = dog.Get()) d->Init(1);
    // Must be read before the ball has fallen, since Update puts it back at this height.
    if (Node* ball = fallingBall.Get()) ballTop = ball->GetPosition().y;
    Walk();
}

void ComponentsShowcase::Update() {
    Node* ball = fallingBall.Get();
    if (ball && ball->GetPosition().y < fallFloor) {
        const Vec3 p = ball->GetPosition();
        ball->SetPosition({p.x, ballTop, p.z});
        // Without this the ball would keep its speed and fall faster each round.
        if (auto* body = ball->GetComponent<Rigidbody3D>()) body->velocity = {};
    }
}

void ComponentsShowcase::Walk() {
    Player* walker = player.Get();
    if (!walker) return;
    // Flipped before use, so the first walk goes to -1.5 and the next to 1.5.
    walkLeft = !walkLeft;
    // The callback holds a Ref, not `this`, so a walk that ends after the showcase is gone starts
    // no new one.
    Ref<ComponentsShowcase> self(this);
    walker->MoveToMiddle({walkLeft ? -1.5f : 1.5f, walker->GetNode()->GetPosition().y}, [self] {
        if (ComponentsShowcase* showcase = self.Get()) showcase->Walk();
    });
}
