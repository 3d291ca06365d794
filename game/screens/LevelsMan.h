#pragma once
// Builds the live miniature of a level for the level selection and the challenge lists: the level's
// template (or, for a painted level, its pieces), scaled, its sprites raised above the item and
// drawn only inside the item's mask.
#include "game/config/LevelConfig.h"
#include "engine/core/SceneSingleton.h"
#include "engine/render/SpriteMask.h"

#include <string>

class LevelsMan : public SceneSingleton<LevelsMan> {
public:
    // "Prefabs/Levels/Level " + the id with at least two digits (7 → "Level 07", 123 → "Level 123").
    static std::string LevelTemplatePath(int id);
    // The miniature under `parent` at its origin, or null (logged) when the level cannot be built.
    Node* CreateLevel(const LevelConfig& config, float scale, Node* parent, int index);
    // A card's miniature: the card's mask set to its slot's sorting orders, the previous miniature
    // under `holder` gone at once (so it never draws under the new one) and the level's built.
    Node* ShowMiniature(const LevelConfig& config, float scale, Node* holder, SpriteMask* mask, int slot);
};
