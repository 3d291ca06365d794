#include "game/gameplay/GuidePath.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/TweenManager.h"
#include "engine/core/Tweens.h"
#include "engine/resources/Reflection.h"

void GuidePath::Reflect(TypeInfo& t) { t.Field("animInterval", &GuidePath::animInterval); }

void GuidePath::InitPath(const std::vector<PointPos>& points) {
    pathPoints = points;
    stopped = pathPoints.empty();
    index = 0;
    lastAnimTime = 0;
    elpasedTime = 0;
    if (!pathPoints.empty()) animInterval = 1.0f / static_cast<float>(pathPoints.size());
}

void GuidePath::Update() {
    if (stopped || pathPoints.empty()) return;
    elpasedTime += Time::deltaTime;
    if (elpasedTime - lastAnimTime < animInterval) return;
    // Steps keep to their own beat, so waiting for whole frames does not stretch a pass (a point
    // every 2.07 frames would otherwise take 3, and a one-second pass 1.45 s); after a stall the
    // beat starts again from now instead of rushing to catch up.
    lastAnimTime += animInterval;
    if (elpasedTime - lastAnimTime >= animInterval) lastAnimTime = elpasedTime;
    if (index != 0 && index < static_cast<int>(pathPoints.size())) {
        const PointPos& p = pathPoints[index];
        Tweens::Move(node(), Vec3{p.x, p.y, 0}, animInterval);
    } else {
        index = 0;
        TweenManager::Kill(node());
        node()->SetPosition(Vec3{pathPoints[0].x, pathPoints[0].y, 0});
    }
    index += 1;
}
