#pragma once
// The development scene of the small scene components ("DevComponents"): starts the ones that wait
// for a call (the turning ball, the mover, the followers, the walking animal, the leaderboard dog)
// and keeps the falling ball and the walker going round.
#include "engine/core/Component.h"

class CameraFlow;
class LeaderboardDogAnim;
class MoveComponent;
class Player;
class PosFlow;
class RotateBall;
class TypeInfo;

class ComponentsShowcase : public Component {
public:
    static void Reflect(TypeInfo& t);

    Ref<RotateBall> rotateBall;
    Ref<Node> rotateFollower;
    Ref<MoveComponent> mover;
    Ref<PosFlow> posFlow;
    Ref<CameraFlow> cameraFlow;
    Ref<Player> player;
    Ref<LeaderboardDogAnim> dog;
    Ref<Node> fallingBall;
    float fallFloor = -3;   // the falling ball starts again above this

protected:
    void Start() override;
    void Update() override;

private:
    void Walk();
    float ballTop = 0;
    bool walkLeft = false;
};
