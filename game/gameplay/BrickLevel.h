#pragma once
// A level painted in the level editor, as the game plays it: every brick becomes an instance of its
// piece ("Mirelo/Prefabs/Pieces/<prefab>") on the board, so a painted level is built, drawn on and
// flooded exactly like a shipped level template. One grid cell is 0.2 board units: the editor's
// 36 × 64 grid covers the game's 7.2 × 12.8 board, cell (0, 0) at its bottom-left corner.
#include "engine/core/Math.h"
#include "engine/platform/Json.h"
#include "game/config/ElementDetailConfig.h"
#include "game/config/LevelConfig.h"

#include <memory>
#include <string>
#include <vector>

class Prefab;

class BrickLevel {
public:
    static constexpr float kCell = 0.2f;   // board units per cell
    static constexpr float kBoardWidth = 7.2f;
    static constexpr float kBoardHeight = 12.8f;
    static inline const std::string kPiecePrefix = "Mirelo/Prefabs/Pieces/";

    // The board point of a brick: its cell's centre, moved by the piece's offset (in cells).
    static Vec2 BoardPosition(const BrickConfig& brick, const ElementDetailConfig& detail);
    // The piece's fixed rotation when it has one, else the turn of the brick's step.
    static float Rotation(const BrickConfig& brick, const ElementDetailConfig& detail);
    // The tag the piece's prefab carries ("Start", "Finish", "Pipe", or "" for obstacles and
    // decoration); "" when the piece has no prefab.
    static std::string PieceTag(const ElementDetailConfig& detail);
    // Where the piece's ports sit on it (the children of its prefab's "Ports" node), unturned.
    static std::vector<Vec2> PortPositions(const ElementDetailConfig& detail);

    // What keeps a painted level from being played ("" when it can be): no bricks, a brick of an
    // unknown piece, no tap or no target.
    static std::string WhyNotPlayable(const LevelConfig& level);
    // The level template of the painted level: a LevelComponent root and one piece instance a brick,
    // in painting order, each named after its piece ("Tap", "Tap 2", …). Bricks of unknown pieces
    // are left out.
    static Json Template(const LevelConfig& level);
    // The template as a level file: the root on the first line, one piece a line.
    static std::string TemplateText(const LevelConfig& level);
    // One JSON value on one line, spaced as the level files are (", " and ": ").
    static std::string OneLine(const Json& value);
    // Every number with a fraction rounded to a thousandth, as the level files hold them.
    static void RoundNumbers(Json& value);
    // A live template to build the level from; null with `error` when it cannot be built.
    static std::shared_ptr<Prefab> BuildPrefab(const LevelConfig& level, std::string* error = nullptr);
};
