#pragma once
// Reward descriptors built at run time: an item shown by the reward dialogs, and one chest reward.
#include "engine/resources/Sprite.h"
#include "game/config/SkinConfig.h"

#include <memory>
#include <optional>
#include <string>

struct ItemConfig {
    int type = 0;        // ItemType
    int count = 0;
    std::string image;   // sprite name
    int extra = 0;       // skin id of a skin reward
    std::string atlas;   // atlas under the game prefix ("UI", "SkinsUI", "SquareUI")

    // Sprite `image` of the atlas GamePrefix + `atlas`; null when either is missing.
    std::shared_ptr<Sprite> GetSprite() const;
};
MIRELO_JSON_RECORD(ItemConfig, type, count, image, extra, atlas)

// One reward of the chest room.
struct BoxConfig {
    int count = 0;
    int type = 0;                         // ItemType
    std::optional<SkinConfig> skinConfig; // for skin rewards

    // Diamonds "carrot" and hints "hint" from "UI", skins "skin_"/"toilet_" + id from "SkinsUI";
    // null for any other kind or a skin reward without its skin.
    std::shared_ptr<Sprite> GetSprite() const;
};
MIRELO_JSON_RECORD(BoxConfig, count, type, skinConfig)
