/*
 * Holds the level being edited and changes it by painting, erasing and undoing. Each change to the
 * list is reported through a callback with the piece's index, so a listener can keep a parallel
 * list in the same order. User edits are also recorded as undo steps, while loading and undoing
 * pass record as false. Load and CreateLevelConfig convert from and to the level format, and
 * LevelDescription writes JSON text.
 */
#include "game/editor/EditorLevel.h"

#include "game/config/ConfigMan.h"
#include "game/gameplay/BrickLevel.h"

#include <cmath>

std::vector<BrickConfig> EditorLevel::GetBrickConfig(BrickPos pos) const {
    std::vector<BrickConfig> found;
    for (const BrickConfig& b : bricksList)
        if (b.x == pos.x && b.y == pos.y) found.push_back(b);
    return found;
}

// An id without a config counts as not overlapping.
bool EditorLevel::Overlaps(int pieceId) {
    const ElementDetailConfig* detail = ConfigMan::Instance()->GetElementDetailConfig(pieceId);
    return detail && detail->overlap;
}

bool EditorLevel::Paint(BrickPos pos, const ElementDetailConfig& selected, int rotation) {
    if (!IsInRange(pos)) return false;
    // Refusing a piece already in the cell keeps duplicates out and leaves no undo step when
    // nothing changes.
    for (const BrickConfig& b : GetBrickConfig(pos))
        if (b.id == selected.id) return false;
    // An ordinary piece replaces the ordinary one in its cell, while overlapping pieces stay. A
    // replacement is recorded as two steps, the removal and then the addition.
    if (!selected.overlap) RemoveBrick(pos, selected);
    AddBrick(pos, BrickConfig{pos.x, pos.y, selected.id, rotation, 0});
    return true;
}

void EditorLevel::AddBrick(BrickPos pos, const BrickConfig& brick, bool record) {
    BrickConfig placed = brick.Copy();
    placed.x = pos.x;
    placed.y = pos.y;
    bricksList.push_back(placed);
    if (onAdded) onAdded(bricksList.size() - 1, placed);
    if (record) undoList.push_back(UndoConfig{true, pos, placed});
}

bool EditorLevel::RemoveBrick(BrickPos pos, const ElementDetailConfig& selected, bool record) {
    for (size_t i = 0; i < bricksList.size(); ++i) {
        const BrickConfig& b = bricksList[i];
        if (b.x != pos.x || b.y != pos.y) continue;
        const bool overlap = Overlaps(b.id);
        // An ordinary selection matches whichever ordinary piece is in the cell, but an
        // overlapping one must match by id, since several can share a cell.
        if (overlap != selected.overlap || (overlap && b.id != selected.id)) continue;
        // Copied before the erase, which invalidates the reference b.
        const BrickConfig removed = b;
        bricksList.erase(bricksList.begin() + static_cast<std::ptrdiff_t>(i));
        // The index is the place the piece had before the erase, so a parallel list must drop the
        // same entry.
        if (onRemoved) onRemoved(i);
        if (record) undoList.push_back(UndoConfig{false, pos, removed});
        return true;
    }
    return false;
}

bool EditorLevel::Erase(BrickPos pos, const ElementDetailConfig& selected) {
    if (!IsInRange(pos)) return false;
    if (RemoveBrick(pos, selected)) return true;
    // Pictures are bigger than a cell: a click anywhere on one takes it, the topmost first.
    for (size_t i = bricksList.size(); i-- > 0;) {
        const BrickConfig b = bricksList[i];
        const ElementDetailConfig* detail = ConfigMan::Instance()->GetElementDetailConfig(b.id);
        if (!detail || !Covers(b, *detail, pos)) continue;
        bricksList.erase(bricksList.begin() + static_cast<std::ptrdiff_t>(i));
        if (onRemoved) onRemoved(i);
        // Records the piece's own cell, not the clicked one, so that undoing puts it back where it
        // stood.
        undoList.push_back(UndoConfig{false, {b.x, b.y}, b});
        return true;
    }
    return false;
}

bool EditorLevel::Undo(const ElementDetailConfig& selected) {
    if (undoList.empty()) return false;
    // Both directions run with record off; otherwise undoing would add new steps to the list it is
    // emptying.
    const UndoConfig step = undoList.back();
    if (step.add)
        RemoveBrick(step.pos, selected, false);
    else
        AddBrick(step.pos, step.config, false);
    undoList.pop_back();
    return true;
}

void EditorLevel::ClearBricks() {
    bricksList.clear();
    lineHints.clear();
    if (onCleared) onCleared();
}

void EditorLevel::Load(const LevelConfig& level) {
    ClearBricks();
    // A level without a valid size keeps the current one.
    if (level.width > 0 && level.height > 0) {
        width = level.width;
        height = level.height;
    }
    for (const BrickConfig& b : level.bricks) AddBrick({b.x, b.y}, b, false);
    currentLevelId = level.id;
    // Must follow ClearBricks, which empties the hints.
    lineHints = level.lineHints;
}

LevelConfig EditorLevel::CreateLevelConfig() const {
    LevelConfig level;
    level.id = currentLevelId;
    level.width = width;
    level.height = height;
    for (const BrickConfig& b : bricksList) level.bricks.push_back(b.Copy());
    level.lineHints = lineHints;
    return level;
}

bool EditorLevel::Covers(const BrickConfig& brick, const ElementDetailConfig& detail, BrickPos pos) {
    const Vec2 centre = BrickLevel::BoardPosition(brick, detail);
    // The clicked cell goes through the same conversion with a default detail, so both centres are
    // in board space.
    const Vec2 cell = BrickLevel::BoardPosition(BrickConfig{pos.x, pos.y, 0, 0, 0}, ElementDetailConfig{});
    // A quarter turn swaps width and height: 90, -90 and 270 all leave 90 here, while 180 leaves
    // 0.
    const bool quarter = std::fmod(std::fabs(BrickLevel::Rotation(brick, detail)), 180.0f) == 90.0f;
    const float w = static_cast<float>(quarter ? detail.GetHeight() : detail.GetWidth()) * BrickLevel::kCell;
    const float h = static_cast<float>(quarter ? detail.GetWidth() : detail.GetHeight()) * BrickLevel::kCell;
    // The comparison is strict, so a touching edge does not count. A piece 3 cells wide reaches
    // 1.5 cells from its centre and covers cells 1 away, but not 2.
    return std::fabs(cell.x - centre.x) < w / 2 && std::fabs(cell.y - centre.y) < h / 2;
}

std::string EditorLevel::LevelDescription() const {
    LevelStorageData data;
    data.width = width;
    data.height = height;
    data.bricks = bricksList;
    for (const LineHint& line : lineHints) {
        for (const PointPos& p : line.points) {
            // Adding half the board moves the origin from the centre to the corner, so a point on
            // the left edge falls in column 0. Floor keeps points just outside at -1 instead of
            // pulling them into 0.
            const HintPos cell{static_cast<int>(std::floor((p.x + BrickLevel::kBoardWidth / 2) / BrickLevel::kCell)),
                               static_cast<int>(std::floor((p.y + BrickLevel::kBoardHeight / 2) / BrickLevel::kCell)), line.id};
            // Only the last entry is compared: several points in one cell become one hint, but a
            // line that returns to a cell later keeps it. Comparing the line id lets a new line
            // start in the cell where the previous one ended.
            const bool same = !data.hints.empty() && data.hints.back().x == cell.x && data.hints.back().y == cell.y &&
                              data.hints.back().d == cell.d;
            if (!same) data.hints.push_back(cell);
        }
    }
    return ToJsonText(data);
}
