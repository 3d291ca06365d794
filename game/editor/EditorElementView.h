#pragma once
// One placed piece on the editor grid: its picture at the size the game shows it, turned and
// mirrored as it will stand on the board; overlapping pieces are see-through.
#include "engine/core/Component.h"
#include "game/config/ElementDetailConfig.h"

class SpriteRenderer;
class Text;
class TypeInfo;

class EditorElementView : public Component {
public:
    static void Reflect(TypeInfo& t);
    // Grid units per board unit: a cell is 15 units on the grid and 0.2 on the board.
    static constexpr float kGridPerBoard = 75;

    Ref<SpriteRenderer> image;
    Ref<Text> lblText;   // optional: shows g when above 0
    BrickConfig brickConfig;
    ElementDetailConfig detailConfig;

    void Init(const BrickConfig& config, const ElementDetailConfig& detail);
    float GetRotation() const;
};
