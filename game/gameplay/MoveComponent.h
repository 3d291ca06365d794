#pragma once
// A body that goes to and fro along one axis once started: up and down or left and right, over
// `moveCount` grid cells centred on where it started, moved through its rigid body.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Rigidbody2D;
class TypeInfo;

enum MoveType : int { MoveType_None = 0, MoveType_UpDown = 1, MoveType_LeftRight = 2 };

class MoveComponent : public Component {
public:
    static void Reflect(TypeInfo& t);

    MoveType moveType = MoveType_None;
    int moveCount = 0;
    Ref<Rigidbody2D> rb;
    Vec3 moveSpeed{};
    Vec2 gridSize{};
    Vec3 startPos{};

    void Init(MoveType m, int c, Vec2 size);
    // One physics step of `dt` seconds: the next position, reflected at either end.
    Vec3 NextPosition(Vec3 at, float dt);

protected:
    void FixedUpdate() override;
};
