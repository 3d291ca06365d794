#pragma once
// The level content stored on the game server, and the small grid records of the level editor.
#include "game/config/LevelConfig.h"

#include <vector>

// A grid cell.
struct BrickPos {
    int x = 0;  // column
    int y = 0;  // row

    bool IsEqual(const BrickPos& p) const { return x == p.x && y == p.y; }
    BrickPos Copy() const { return *this; }
};
MIRELO_JSON_RECORD(BrickPos, x, y)

struct HintPos {
    int x = 0;
    int y = 0;
    int d = 0;  // direction

    HintPos Copy() const { return *this; }
};
MIRELO_JSON_RECORD(HintPos, x, y, d)

struct LevelStorageData {
    int width = 0;
    int height = 0;
    std::vector<BrickConfig> bricks;
    std::vector<HintPos> hints;
};
MIRELO_JSON_RECORD(LevelStorageData, width, height, bricks, hints)

// One step of the editor's undo stack: a piece added to or removed from a cell.
struct UndoConfig {
    bool add = false;
    BrickPos pos;
    BrickConfig config;
};
MIRELO_JSON_RECORD(UndoConfig, add, pos, config)

// A grid point of the shared code base.
struct PointConfig {
    int x = 0;
    int y = 0;
};
MIRELO_JSON_RECORD(PointConfig, x, y)
