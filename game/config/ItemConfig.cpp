#include "game/config/ItemConfig.h"

#include "engine/resources/Resources.h"
#include "game/config/AppConstant.h"

namespace {
// ItemType members this file names.
constexpr int kDiamond = 1, kSkin = 2, kEggSkin = 3, kHint = 17;
}  // namespace

std::shared_ptr<Sprite> ItemConfig::GetSprite() const {
    if (atlas.empty() || image.empty()) return nullptr;
    return Resources::LoadSprite(AppConstant::GamePrefix + atlas, image);
}

std::shared_ptr<Sprite> BoxConfig::GetSprite() const {
    switch (type) {
        case kDiamond: return Resources::LoadSprite(AppConstant::GamePrefix + "UI", "carrot");
        case kHint: return Resources::LoadSprite(AppConstant::GamePrefix + "UI", "hint");
        case kSkin:
        case kEggSkin:
            if (!skinConfig) return nullptr;
            return Resources::LoadSprite(AppConstant::GamePrefix + "SkinsUI",
                                         (type == kSkin ? "skin_" : "toilet_") + std::to_string(skinConfig->id));
        default: return nullptr;
    }
}
