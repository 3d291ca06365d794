#pragma once
// One day of the daily bonus.
#include "engine/platform/Json.h"
#include "game/config/ItemConfig.h"

#include <string>

struct DailyBonusConfig {
    int id = 0;          // day number; the table runs in ascending order and ends with the final day
    int type = 0;        // ItemType of the reward
    int count = 0;
    int extra = 0;       // skin id of a skin reward
    std::string image;   // sprite of a reward that is not a skin

    // "skin_" + extra for an animal skin, "toilet_" + extra for a bathroom skin, else `image`.
    std::string GetImage() const;
    // "SkinsUI" for the skin kinds 2..4, "SquareUI" for 30..34, else "UI".
    std::string GetAtlas() const;
    ItemConfig CreateItemCfg() const;
};
MIRELO_JSON_RECORD(DailyBonusConfig, id, type, count, extra, image)
