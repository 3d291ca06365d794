#pragma once
// A finished line and the two ports it joins (the view of one of the board's lines).
#include "engine/core/Object.h"
#include "game/gameplay/Line.h"
#include "game/gameplay/PipePort.h"

#include <memory>

struct Pair {
    std::shared_ptr<PipePort> p1;  // where the line started
    std::shared_ptr<PipePort> p2;  // where it ended
    Ref<Line> line;
};
