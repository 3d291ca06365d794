#pragma once
// One skin: an animal skin (SkinConfigs) or a bathroom skin (SkinConfigs_2).
#include "engine/core/Math.h"
#include "engine/platform/Json.h"

#include <string>

// How a skin is obtained; only Reward matters to this game: such skins are never drawn at random.
enum SkinRewardType : int {
    SkinRewardType_Reward = 2,
};

struct SkinConfig {
    int id = 0;            // from 1, equal to the position in its table
    std::string image;     // sprite in the "SkinsUI" atlas
    int price = 0;         // in diamonds
    int type = 0;          // SkinRewardType
    std::string name;
    std::string enName;
    int itemType = 0;      // ItemType skin kind; a random pick overwrites it with the kind it chose
    std::string tailColor; // "r#g#b", decimal 0..255
    std::string color;     // same form
    // Caches of the two parsed colours; not part of the tables.
    bool initedTailColor = false;
    bool initedColor = false;
    Color tailColorInner;
    Color colorInner;

    const std::string& GetName() const { return name; }
    // The colour of the text, parsed once and then served from the cache.
    Color GetTailColor();
    Color GetColor();

    // "255#128#0" -> (1, 0.50196, 0, 1). Missing or unreadable parts count as 0, values clamp to 0..255.
    static Color ParseColor(const std::string& text);
};
MIRELO_JSON_RECORD(SkinConfig, id, image, price, type, name, enName, itemType, tailColor, color)
