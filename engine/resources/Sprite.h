#pragma once
// A sprite of an atlas: an SVG or PNG file with its native pixel size, pivot, pixels per world
// unit and 9-slice borders. The render backend keeps its texture in `backendData`.
#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <string>
#include <vector>
#include <cstdint>

struct Sprite {
    std::string name;          // "bathtub_1_1"
    std::string atlas;         // "Mirelo/SquareUI"
    std::string file;          // absolute file path
    int pixelWidth = 0;        // native size in reference pixels (SVG width/height, PNG size)
    int pixelHeight = 0;
    Vec2 pivot{0.5f, 0.5f};    // 0..1 from bottom-left
    float pixelsPerUnit = 100;
    float border[4] = {0, 0, 0, 0};   // left, bottom, right, top in pixels (sliced images)
    // A picture made at run time (a download): RGBA rows from the top, pixelWidth × pixelHeight;
    // when set, it is drawn instead of `file`.
    std::shared_ptr<const std::vector<uint8_t>> pixels;
    // Scaled without smoothing whatever the texture filter (pixel art, animated pictures).
    bool pointFilter = false;
    mutable std::shared_ptr<void> backendData;

    Vec2 WorldSize() const { return {pixelWidth / pixelsPerUnit, pixelHeight / pixelsPerUnit}; }
    std::string Key() const { return atlas + "#" + name; }
};

// A folder of sprites ("name.svg", else "name.png") with an optional atlas.json for pivots, borders
// and pixels per unit. A sprite's file is found, and its size read, when it is first asked for: a
// screen looks at a few of an atlas's hundreds, and listing them all cost a scene load 2 ms.
struct SpriteAtlas {
    std::string path;     // "Mirelo/UI"
    std::string folder;   // its folder on disk
    float pixelsPerUnit = 100;
    // The sprites atlas.json sets something for, as it sets them (pivot, border, pixels per unit),
    // the rest as every other sprite of the atlas has it.
    std::map<std::string, Sprite> settings;
    // The sprite of that name, the same one every time; null when the folder has none.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    // The sprites asked for so far.
    mutable std::map<std::string, std::shared_ptr<Sprite>> sprites;
};
