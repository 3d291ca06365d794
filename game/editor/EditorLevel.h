#pragma once
// The level being painted, without any scene node: the placed pieces in placement order, the undo
// stack, the solution lines, the grid size and the level's number. Views follow it through
// onAdded / onRemoved, which fire with the index of the piece in `bricksList`.
#include "game/config/ElementDetailConfig.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelStorageData.h"

#include <functional>
#include <string>
#include <vector>

class EditorLevel {
public:
    int width = 36;
    int height = 64;
    int currentLevelId = 1;
    std::vector<BrickConfig> bricksList;
    std::vector<UndoConfig> undoList;
    std::vector<LineHint> lineHints;

    std::function<void(size_t index, const BrickConfig& brick)> onAdded;
    std::function<void(size_t index)> onRemoved;
    std::function<void()> onCleared;

    bool IsInRange(BrickPos pos) const { return pos.x >= 0 && pos.x < width && pos.y >= 0 && pos.y < height; }
    // Only the upper bounds.
    bool CheckBrickInRange(BrickPos pos) const { return pos.x < width && pos.y < height; }
    // The pieces of one cell, in placement order.
    std::vector<BrickConfig> GetBrickConfig(BrickPos pos) const;
    static std::string GetUnionBrickMapKey(BrickPos pos) { return std::to_string(pos.x) + "_" + std::to_string(pos.y); }

    // Paints `selected` turned by `rotation` on a cell in range: nothing when the cell already holds
    // that piece; a piece that does not overlap first takes the cell's own piece away. True when
    // the level changed.
    bool Paint(BrickPos pos, const ElementDetailConfig& selected, int rotation);
    // Places a piece and, with `record`, pushes its undo step.
    void AddBrick(BrickPos pos, const BrickConfig& brick, bool record = true);
    // Takes away the first piece of the cell whose overlap flag is `selected`'s (and, for
    // overlapping pieces, of `selected`'s id); at most one. True when one went.
    bool RemoveBrick(BrickPos pos, const ElementDetailConfig& selected, bool record = true);
    // The eraser: RemoveBrick, or when the cell holds none of that kind, the last placed piece whose
    // picture covers the cell.
    bool Erase(BrickPos pos, const ElementDetailConfig& selected);
    // Undoes the top step; an addition is undone by RemoveBrick with the piece selected now.
    bool Undo(const ElementDetailConfig& selected);
    // Every piece and the solution lines go; the undo stack stays.
    void ClearBricks();

    // Takes over a level of a table (its bricks, lines, number and size).
    void Load(const LevelConfig& level);
    LevelConfig CreateLevelConfig() const;
    // The level as the game server stores a shared level (its "content"): the grid, the pieces, and
    // the solution lines as the cells they pass, each cell with its line's number as `d`.
    std::string LevelDescription() const;

    // The cells a piece's picture covers, around its cell: width × height cells, swapped when turned
    // a quarter.
    static bool Covers(const BrickConfig& brick, const ElementDetailConfig& detail, BrickPos pos);

private:
    static bool Overlaps(int pieceId);
};
