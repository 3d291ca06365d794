#pragma once
// A second holder of the unit names, kept for the code that reaches them through it.
#include "engine/core/SceneSingleton.h"
#include "game/frame/UnitHelper.h"

class Unit : public SceneSingleton<Unit> {
public:
    static constexpr std::array<const char*, 5> UNIT_NAME = UnitHelper::UNIT_NAME;
};
