/*
 * Finds a reward's sprite under the game prefix: ItemConfig uses its stored atlas and image names,
 * BoxConfig derives both from its type.
 */
#include "game/config/ItemConfig.h"

#include "engine/resources/Resources.h"
#include "game/config/AppConstant.h"
#include "game/config/ItemType.h"

std::shared_ptr<Sprite> ItemConfig::GetSprite() const {
    if (atlas.empty() || image.empty()) return nullptr;
    return Resources::LoadSprite(AppConstant::GamePrefix + atlas, image);
}

std::shared_ptr<Sprite> BoxConfig::GetSprite() const {
    switch (type) {
        case ItemType_DIAMOND: return Resources::LoadSprite(AppConstant::GamePrefix + "UI", "carrot");
        case ItemType_HINT: return Resources::LoadSprite(AppConstant::GamePrefix + "UI", "hint");
        case ItemType_SKIN:
        case ItemType_EGG_SKIN:
            // The skin is optional and must be present before its id is read below.
            if (!skinConfig) return nullptr;
            // Skin id 7 gives "skin_7" for an animal and "toilet_7" for an egg skin.
            return Resources::LoadSprite(AppConstant::GamePrefix + "SkinsUI",
                                         (type == ItemType_SKIN ? "skin_" : "toilet_") + std::to_string(skinConfig->id));
        default: return nullptr;
    }
}
