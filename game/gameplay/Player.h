#pragma once
// An animal that walks: MoveToMiddle moves it to a point in half a second, walking (a pig for type
// 2, a wolf for type 1), and then runs `end`.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>

class TypeInfo;

class Player : public Component {
public:
    static void Reflect(TypeInfo& t);
    static constexpr float kMoveSeconds = 0.5f;

    int type = 1;

    void MoveToMiddle(Vec2 mid, std::function<void()> end);
    void ShowRunAnim();
};
