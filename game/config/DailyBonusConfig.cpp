#include "game/config/DailyBonusConfig.h"

std::string DailyBonusConfig::GetImage() const {
    if (type == 3) return "toilet_" + std::to_string(extra);  // ItemType_EGG_SKIN
    if (type == 2) return "skin_" + std::to_string(extra);    // ItemType_SKIN
    return image;
}

std::string DailyBonusConfig::GetAtlas() const {
    if (type >= 2 && type <= 4) return "SkinsUI";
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
