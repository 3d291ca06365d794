#pragma once
// A level template of `pieces` shipped pieces on a grid (pipes, taps, targets with their animals,
// obstacles, in turn), as a level maker or a damaged file could hand the game.
#include "engine/platform/Json.h"
#include "engine/resources/Prefab.h"

#include <cmath>
#include <memory>
#include <string>

inline std::shared_ptr<Prefab> BigLevel(int pieces) {
    static const char* const kinds[] = {"Pipe2", "Pipe3", "Elbow", "Tap", "Bathtub", "Block", "Pipe4", "Toilet"};
    const int side = static_cast<int>(std::ceil(std::sqrt(pieces)));
    auto level = std::make_shared<Json>(Json{{"name", "Big"}, {"components", Json::array({{{"type", "LevelComponent"}}})}});
    Json& children = (*level)["children"] = Json::array();
    for (int i = 0; i < pieces; ++i) {
        const std::string kind = kinds[i % 8];
        children.push_back({{"prefab", "Mirelo/Prefabs/Pieces/" + kind},
                            {"name", kind + " " + std::to_string(i)},
                            {"position", {2.0 * (i % side) - side, 2.0 * (i / side) - side}}});
    }
    return std::make_shared<Prefab>("Mirelo/Prefabs/Levels/Big " + std::to_string(pieces), level);
}
