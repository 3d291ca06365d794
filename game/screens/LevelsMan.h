#pragma once
// Builds the live miniature of a level for the level selection: the level's template, scaled,
// its sprites raised above the item and drawn only inside the item's mask.
#include "game/config/LevelConfig.h"
#include "engine/core/SceneSingleton.h"

#include <string>

class LevelsMan : public SceneSingleton<LevelsMan> {
public:
    // "Prefabs/Levels/Level " + the id with at least two digits (7 → "Level 07", 123 → "Level 123").
    static std::string LevelTemplatePath(int id);
    // The miniature under `parent` at its origin, or null (logged) when the template is missing.
    Node* CreateLevel(const LevelConfig& config, float scale, Node* parent, int index);
};
