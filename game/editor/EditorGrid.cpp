/*
 * Converts between cells and local points for the editor grid. MaxSize comes first, as the other
 * methods need its height to centre the rows.
 */
#include "game/editor/EditorGrid.h"

#include <cmath>

Vec2 EditorGrid::MaxSize(int width, int height) {
    // A grid of 36 by 48 gives 540 by 720; a width of 0 gives height 0 instead of a division by
    // zero.
    return {kAreaWidth, width > 0 ? height * kAreaWidth / width : 0};
}

Vec2 EditorGrid::CellCentre(BrickPos pos, Vec2 maxSize) {
    // With maxSize.y 540, cell (0, 0) lies at (-262.5, -225).
    return {(pos.x + 0.5f) * kCell - kAreaWidth / 2, (pos.y + 3) * kCell - maxSize.y / 2};
}

Vec2 EditorGrid::BrickPosition(const BrickConfig& brick, const ElementDetailConfig& detail, Vec2 maxSize) {
    Vec2 p = CellCentre({brick.x, brick.y}, maxSize);
    if (detail.offset.size() >= 2) p = p + Vec2{kCell * detail.offset[0], kCell * detail.offset[1]};
    return p;
}

// Inverse of CellCentre. The result is not limited to the grid, so callers must check the range.
BrickPos EditorGrid::ClosestCell(Vec2 local, Vec2 maxSize) {
    // nearbyint rounds halves to even in the default rounding mode.
    return {static_cast<int>(std::nearbyint((local.x + kAreaWidth / 2) / kCell - 0.5f)),
            static_cast<int>(std::nearbyint((local.y + maxSize.y / 2) / kCell - 3))};
}

std::vector<EditorGrid::Line> EditorGrid::GridLines(int width, int height, Vec2 maxSize) {
    std::vector<Line> lines;
    // Starting at -1 puts the first line on the left border, at x = -270.
    for (int col = -1; col <= width - 1; ++col)
        lines.push_back({{(col + 1) * kCell - kAreaWidth / 2, (height / 2.0f + 2.5f) * kCell - maxSize.y / 2},
                         {2, kCell * height}});
    for (int row = -1; row <= height - 1; ++row)
        lines.push_back({{kCell * width / 2 - kAreaWidth / 2, (row + 3.5f) * kCell - maxSize.y / 2},
                         {kCell * width, 2}});
    return lines;
}
