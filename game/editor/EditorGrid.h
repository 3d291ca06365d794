#pragma once
// The editor grid's geometry, in the local space of the node that holds the placed pieces: cells of
// 15 units on a 540-unit-wide area, rows shifted up by three cells.
#include "engine/core/Math.h"
#include "game/config/ElementDetailConfig.h"
#include "game/config/LevelStorageData.h"

#include <vector>

class EditorGrid {
public:
    static constexpr float kCell = 15;
    static constexpr float kAreaWidth = 540;

    // The size of the whole grid area: (540, height × 540 / width).
    static Vec2 MaxSize(int width, int height);
    static Vec2 CellCentre(BrickPos pos, Vec2 maxSize);
    // Where a piece stands: the cell centre plus its offset (in cells) when it has one.
    static Vec2 BrickPosition(const BrickConfig& brick, const ElementDetailConfig& detail, Vec2 maxSize);
    // The cell nearest a local point; halves round to the even neighbour.
    static BrickPos ClosestCell(Vec2 local, Vec2 maxSize);

    // One grid line: its centre and its size, both local.
    struct Line {
        Vec2 position;
        Vec2 size;
    };
    // The lines on the cell borders: width + 1 upright ones, then height + 1 level ones.
    static std::vector<Line> GridLines(int width, int height, Vec2 maxSize);
};
