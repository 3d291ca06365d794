#pragma once
// A prop item (hint, step back, ...) and its picture, table "Config/ItemConfigs".
#include "engine/resources/Sprite.h"
#include "engine/platform/Json.h"

#include <memory>
#include <string>

struct PropConfig {
    int type = 0;         // ItemType
    std::string image;    // sprite in the "UI" atlas
    int unlockLevel = 0;
    std::string desc;     // shown beside the item

    std::shared_ptr<Sprite> GetSprite() const;
};
MIRELO_JSON_RECORD(PropConfig, type, image, unlockLevel, desc)
