#pragma once
// One level of a level list: its number, the editor grid it was painted on, the editor pieces and
// the solution lines the hint draws. Also the form the editor and the authoring server exchange.
#include "engine/platform/Json.h"

#include <vector>

// The level lists of the shared code base; this game plays only Normal.
enum LevelListType : int {
    LevelListType_Normal = 0,
    LevelListType_Girl = 1,
    LevelListType_Stone = 2,
    LevelListType_Water = 3,
    LevelListType_Wasp = 4,
    LevelListType_Hidding = 5,
    LevelListType_Bat = 6,
};
MIRELO_JSON_ENUM(LevelListType, {LevelListType_Normal, "Normal"}, {LevelListType_Girl, "Girl"},
                 {LevelListType_Stone, "Stone"}, {LevelListType_Water, "Water"}, {LevelListType_Wasp, "Wasp"},
                 {LevelListType_Hidding, "Hidding"}, {LevelListType_Bat, "Bat"})

// Rotation step of an editor piece: a turn of 90 degrees times the value.
enum RotationType : int {
    RotationType_Up = 0,
    RotationType_Right = 1,
    RotationType_Down = 2,
    RotationType_Left = 3,
    RotationType_Num = 3,
};

// A world position of the game view.
struct PointPos {
    float x = 0;
    float y = 0;

    PointPos() = default;
    PointPos(float x_, float y_) : x(x_), y(y_) {}
};
MIRELO_JSON_RECORD(PointPos, x, y)

// One solution line, its points in drawing order.
struct LineHint {
    std::vector<PointPos> points;
    int id = 0;          // 1-based number of the line within its level
    bool success = false;

    void SetSuccess(bool value) { success = value; }
    bool IsSuccess() const { return success; }
};
MIRELO_JSON_RECORD(LineHint, points, id, success)

// One editor piece on the grid.
struct BrickConfig {
    int x = 0;   // column
    int y = 0;   // row
    int id = 0;  // the piece's ElementDetailConfig id
    int r = 0;   // RotationType
    int g = 0;   // carried along

    BrickConfig Copy() const { return *this; }
};
MIRELO_JSON_RECORD(BrickConfig, x, y, id, r, g)

struct LevelConfig {
    int id = 0;      // level number from 1; names the template "Prefabs/Levels/Level NN"
    int width = 0;   // editor grid, in cells
    int height = 0;
    std::vector<BrickConfig> bricks;
    std::vector<LineHint> lineHints;
};
MIRELO_JSON_RECORD(LevelConfig, id, width, height, bricks, lineHints)
