#pragma once
// One drawn (or hint) line: its points in world coordinates, drawn as a chain of segments, one
// copy of `linePrefab` (a node with a two-position line renderer) per point after the first.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

class LineRenderer;
class Prefab;
class TypeInfo;
struct PointPos;

class Line : public Component {
public:
    std::shared_ptr<Prefab> linePrefab;
    std::vector<Vec2> points;
    int pointCount = 0;
    float pointsMinDistance = 0.1f;
    Color color = Color::White();
    float lineWidth = 1;
    int orderId = -125;

    static void Reflect(TypeInfo& t);

    // Adds a point unless it is closer than `pointsMinDistance` to the last one; true when added.
    bool AddPoint(Vec2 newPoint, bool hasVibrate);
    bool AddPoint(float x, float y, bool hasVibrate) { return AddPoint(Vec2{x, y}, hasVibrate); }
    int GetPointCount() const { return pointCount; }
    bool HasPoint() const { return pointCount > 0; }
    const std::vector<Vec2>& GetPoints() const { return points; }
    Vec2 GetLastPoint() const { return points.empty() ? Vec2{} : points.back(); }
    // Length of the polyline.
    float GetDistance() const;
    void SetPoints(const std::vector<PointPos>& ps);

    void UpdateColorGradient(LineRenderer* lineRenderer) const;
    void UpdateLineWidth(LineRenderer* lineRenderer) const;
    void SetLineColor(Color c) { color = c; }
    void SetPointsMinDistance(float distance) { pointsMinDistance = distance; }
    void SetLineWidth(float width) { lineWidth = width; }
    void SetLineOrderId(int o) { orderId = o; }
};
