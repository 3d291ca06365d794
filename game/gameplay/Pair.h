#pragma once
// A finished line and the two ports it joins.
#include "engine/core/Object.h"
#include "game/gameplay/Line.h"
#include "game/gameplay/PipePort.h"

#include <memory>

struct Pair {
    std::shared_ptr<PipePort> p1;  // where the line started
    std::shared_ptr<PipePort> p2;  // where it ended
    Ref<Line> line;
    bool used = false;             // scratch flag of the water floods
};
