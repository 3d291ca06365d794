/*
 * Stores a path and starts a routine that moves the head one segment at a time, then calls the end
 * action. The renderer must already have as many positions as the path has points, since the
 * routine writes them by index.
 */
#include "game/gameplay/LineAnimator.h"

#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/resources/Reflection.h"

namespace {
// Equal within 1e-5, as a game engine compares vectors.
bool Approximately(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}
}  // namespace

void LineAnimator::Reflect(TypeInfo& t) {
    t.Field("animationDuration", &LineAnimator::animationDuration);
}

void LineAnimator::ShowAnim(const std::vector<Vec2>& points, float time, std::function<void()> end) {
    lineRenderer = GetComponent<LineRenderer>();
    animEndAction = std::move(end);
    animationDuration = time;
    linePoints = points;
    pointsCount = static_cast<int>(points.size());
    if (lineRenderer && !points.empty()) lineRenderer->SetPosition(0, Vec3{points[0].x, points[0].y, 0});
    StartRoutine(AnimateLine());
}

Routine LineAnimator::AnimateLine() {
    // Divided by the number of points, not of segments: the last share of time is never used.
    float segmentTime = pointsCount > 0 ? animationDuration / static_cast<float>(pointsCount) : 0;
    // Five points in 5 s give 1 s a segment, so the four segments take about 4 s. With no point or
    // a single one the loop is skipped and the end action still runs.
    for (int i = 0; i + 1 < pointsCount; ++i) {
        double startTime = Time::time;
        Vec3 a{linePoints[i].x, linePoints[i].y, 0};
        Vec3 b{linePoints[i + 1].x, linePoints[i + 1].y, 0};
        Vec3 head = a;
        while (!Approximately(head, b)) {
            // Without a segment time t is 1, so the head reaches b in one step.
            float t = segmentTime > 0 ? Clamp01(static_cast<float>((Time::time - startTime) / segmentTime)) : 1;
            head = a + (b - a) * t;
            if (LineRenderer* lr = lineRenderer.Get())
                for (int j = i + 1; j < pointsCount; ++j) lr->SetPosition(j, head);
            co_await NextFrame();
        }
    }
    if (animEndAction) animEndAction();
}
