#pragma once
// Grows a water line along a path: the head moves from point to point, and every position behind
// it shows the head, so no water is drawn ahead of it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <functional>
#include <vector>

class LineRenderer;
class TypeInfo;

class LineAnimator : public Component {
public:
    float animationDuration = 5;
    Ref<LineRenderer> lineRenderer;
    std::vector<Vec2> linePoints;
    int pointsCount = 0;
    std::function<void()> animEndAction;

    static void Reflect(TypeInfo& t);

    void ShowAnim(const std::vector<Vec2>& points, float time, std::function<void()> end);

private:
    Routine AnimateLine();
};
