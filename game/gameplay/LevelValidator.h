#pragma once
// Proves levels: plays each level's solution lines in a real game scene, through the same touch
// path a finger takes (touches injected at the screen points of the lines' world points, one point
// a frame, then lifted), lets the water run and reports whether the level was won, and why not.
// Needs a headless engine with the game's types registered.
#include "game/config/LevelConfig.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class Prefab;

struct LevelValidation {
    int id = 0;
    bool won = false;
    std::string reason;   // why it was not won; "" when it was
};

class LevelValidator {
public:
    // Plays one level (its template by number, or `levelTemplate` when given).
    static LevelValidation ValidateLevel(const LevelConfig& config, std::shared_ptr<Prefab> levelTemplate = nullptr);
    // Every level of the level table.
    static std::vector<LevelValidation> ValidateAll();
    // One line per level ("Level 03: won" / "Level 04: FAILED: …"); true when every level was won.
    static bool Report(const std::vector<LevelValidation>& results, std::ostream& out);

    static constexpr double kWaterTimeout = 60;   // seconds of game time for the water to settle
};
