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
    // An atlas reads a sprite's native size from its file on the first lookup, not when the atlas
    // loads: a screen reads the headers of the few sprites it shows, not of hundreds.
    bool sizePending = false;

    Vec2 WorldSize() const { return {pixelWidth / pixelsPerUnit, pixelHeight / pixelsPerUnit}; }
    std::string Key() const { return atlas + "#" + name; }
};

// Reads a sprite's native size from its file (logged when it cannot); clears sizePending.
void ReadSpriteSize(Sprite& sprite);

// A folder of sprites with an optional atlas.json for pivots, borders and pixels per unit.
struct SpriteAtlas {
    std::string path;   // "Mirelo/UI"
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const {
        auto it = sprites.find(name);
        if (it == sprites.end()) return nullptr;
        if (it->second->sizePending) ReadSpriteSize(*it->second);
        return it->second;
    }
};
