/*
 * Turns a daily bonus row into the item descriptor used to show the reward, choosing sprite and
 * atlas by type.
 */
#include "game/config/DailyBonusConfig.h"

#include "game/config/ItemType.h"

std::string DailyBonusConfig::GetImage() const {
    if (type == ItemType_EGG_SKIN) return "toilet_" + std::to_string(extra);
    if (type == ItemType_SKIN) return "skin_" + std::to_string(extra);
    return image;
}

std::string DailyBonusConfig::GetAtlas() const {
    // Covers wall skins too, although GetImage gives those their plain `image` name.
    if (type >= ItemType_SKIN && type <= ItemType_WALL_SKIN) return "SkinsUI";
    if (type >= 30 && type <= 34) return "SquareUI";
    return "UI";
}

ItemConfig DailyBonusConfig::CreateItemCfg() const {
    ItemConfig item;
    item.count = count;
    item.type = type;
    item.extra = extra;
    item.atlas = GetAtlas();
    item.image = GetImage();
    return item;
}
