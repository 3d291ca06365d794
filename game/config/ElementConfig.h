#pragma once
// One piece of the level-building catalogue (table "Config/ElementConfigs"), and the placed-piece
// record of the shared code base.
#include "engine/core/Math.h"
#include "engine/platform/Json.h"

#include <string>
#include <vector>

struct ElementConfig {
    int id = 0;
    std::string image;             // sprite in "SquareUI"
    std::string prefab;            // piece template, "Mirelo/Prefabs/Pieces/<Name>"
    bool color = false;
    std::vector<float> listScale;
    std::vector<float> startScale;
    int type = 0;
    bool sliced = false;
    bool copyAlign = false;
    float maxScale = 0;

    // The first two values of the list as (x, y); (1, 1) when it holds fewer than two.
    Vec2 GetStartScale() const { return ScaleOf(startScale); }
    Vec2 GetListScale() const { return ScaleOf(listScale); }

private:
    static Vec2 ScaleOf(const std::vector<float>& list) {
        return list.size() < 2 ? Vec2{1, 1} : Vec2{list[0], list[1]};
    }
};
MIRELO_JSON_RECORD(ElementConfig, id, image, prefab, color, listScale, startScale, type, sliced, copyAlign,
                     maxScale)

struct ElementData {
    int id = 0;
    std::vector<float> pos;
    float rotation = 0;
    std::vector<float> scale;
    std::vector<float> size;
    float rotationSpeed = 0;
    int moveDirection = 0;
    float moveDistance = 0;
    float moveSpeed = 0;
    bool gravity = false;
};
MIRELO_JSON_RECORD(ElementData, id, pos, rotation, scale, size, rotationSpeed, moveDirection, moveDistance,
                     moveSpeed, gravity)
