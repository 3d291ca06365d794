#pragma once
// The level editor's piece catalogue (WormConfigs), the brick states (StateConfigs), and the brick
// records of the shared code base.
#include "game/config/LevelConfig.h"

#include <string>
#include <vector>

struct ElementDetailConfig {
    int id = 0;                 // referenced by BrickConfig.id
    int type = 0;               // piece kind
    std::string image;          // default sprite ("SquareUI")
    std::string levelImage;     // sprite in a brick-built level view
    int rotation = 0;           // fixed rotation in degrees; 0 or less: the brick's own rotation step
    bool union_ = false;        // key "union"
    int width = 0;              // in cells
    int height = 0;
    bool flip = false;          // shown mirrored horizontally
    bool production = false;    // offered in the editor's palette
    bool overlap = false;       // stacks on the other pieces of its cell
    std::vector<float> offset;  // from the cell centre, in units of 15
    int targetId = 0;
    std::string prefix;
    std::string prefab;         // view template name under "Prefabs/Element/"

    const std::string& GetDefaultImage() const { return image; }
    int GetWidth() const { return width < 2 ? 1 : width; }
    int GetHeight() const { return height < 2 ? 1 : height; }
};
MIRELO_JSON_RECORD(ElementDetailConfig, id, type, image, levelImage, rotation, union_, width, height, flip,
                     production, overlap, offset, targetId, prefix, prefab)

struct BrickStateConfig {
    int id = 0;
    int type = 0;
    std::string image;  // sprite in "SquareUI"
};
MIRELO_JSON_RECORD(BrickStateConfig, id, type, image)

// Declared by the shared code base; no table of this game holds them.
struct BrickDetailConfig {
    int id = 0;
    int type = 0;
    std::string image;
    float rotation = 0;
    bool union_ = false;  // key "union"
    int width = 0;
    int height = 0;
    std::vector<float> labelOffset;
    std::vector<float> tagOffset;
    float tagRotation = 0;
    int count = 0;

    int GetWidth() const { return width < 2 ? 1 : width; }
    int GetHeight() const { return height < 2 ? 1 : height; }
};
MIRELO_JSON_RECORD(BrickDetailConfig, id, type, image, rotation, union_, width, height, labelOffset, tagOffset,
                     tagRotation, count)

struct ElementCacheInfo {
    int x = 0;
    int y = 0;
    int count = 0;
    BrickConfig config;
    BrickDetailConfig detailConfig;
    int state = 0;
    int moveOffset = 0;
};
MIRELO_JSON_RECORD(ElementCacheInfo, x, y, count, config, detailConfig, state, moveOffset)
