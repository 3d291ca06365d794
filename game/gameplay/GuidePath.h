#pragma once
// The hand of level 1: it jumps to the first point of a path, glides from point to point and starts
// over, so a new player sees where to draw.
#include "engine/core/Component.h"
#include "game/config/LevelConfig.h"

#include <vector>

class TypeInfo;

class GuidePath : public Component {
public:
    std::vector<PointPos> pathPoints;
    bool stopped = true;
    int index = 0;             // the next point
    float animInterval = 0.1f; // seconds per point
    float lastAnimTime = 0;
    float elpasedTime = 0;

    static void Reflect(TypeInfo& t);

    // Follows `points`, one pass a second.
    void InitPath(const std::vector<PointPos>& points);
    void DoStart() { stopped = false; }

protected:
    void Update() override;
    double SecondsUntilDue() const override { return stopped || pathPoints.empty() ? kNotDue : 0; }
};
