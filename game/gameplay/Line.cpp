/*
 * Collects points and hangs one segment node below itself for each point after the first. Colour,
 * width and sorting order are copied into a segment when it is made, so they must be set before
 * the points are added; later changes do not reach segments already there.
 */
#include "game/gameplay/Line.h"

#include "engine/render/LineRenderer.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"
#include "game/config/LevelConfig.h"
#include "game/frame/AudioPlayer.h"

void Line::Reflect(TypeInfo& t) {
    t.Field("linePrefab", &Line::linePrefab)
        .Field("pointsMinDistance", &Line::pointsMinDistance)
        .Field("color", &Line::color)
        .Field("lineWidth", &Line::lineWidth)
        .Field("orderId", &Line::orderId);
}

// The first point is taken without a distance check, a segment or a vibration, as there is nothing
// yet to connect it to.
bool Line::AddPoint(Vec2 newPoint, bool hasVibrate) {
    if (pointCount == 0) {
        points.push_back(newPoint);
        pointCount = 1;
        return true;
    }
    Vec2 last = GetLastPoint();
    // With a minimum of 0.1, a point 0.05 away is refused and the last point stays, so small moves
    // add up until one is far enough.
    if (Vec2::Distance(newPoint, last) < pointsMinDistance) return false;
    points.push_back(newPoint);
    pointCount += 1;

    if (Node* segment = linePrefab ? Resources::Instantiate(linePrefab, node()) : nullptr) {
        segment->SetLocalScale(Vec3::One());
        segment->SetLocalPosition({0, 0, 0});
        if (auto* lr = segment->GetComponent<LineRenderer>()) {
            lr->sortingOrder = orderId;
            UpdateColorGradient(lr);
            UpdateLineWidth(lr);
            lr->SetPositions({Vec3{last.x, last.y, 0}, Vec3{newPoint.x, newPoint.y, 0}});
        }
    }
    if (hasVibrate) AudioPlayer::Instance()->Vibrate("light");
    return true;
}

float Line::GetDistance() const {
    float d = 0;
    for (size_t i = 1; i < points.size(); ++i) d += Vec2::Distance(points[i - 1], points[i]);
    return d;
}

// Goes through AddPoint, so points closer than the minimum distance are dropped here too.
void Line::SetPoints(const std::vector<PointPos>& ps) {
    for (const PointPos& p : ps) AddPoint(p.x, p.y, false);
}

void Line::UpdateColorGradient(LineRenderer* lineRenderer) const {
    if (!lineRenderer) return;
    Gradient g = lineRenderer->colorGradient;
    // The alpha keys keep their values.
    for (auto& key : g.colorKeys) key.color = color;
    lineRenderer->colorGradient = g;
}

void Line::UpdateLineWidth(LineRenderer* lineRenderer) const {
    if (!lineRenderer) return;
    lineRenderer->startWidth = lineWidth;
    lineRenderer->endWidth = lineWidth;
}
