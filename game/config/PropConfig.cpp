/*
 * Looks up a prop's picture by its sprite name in the "UI" atlas, or gives null when the record
 * names none.
 */
#include "game/config/PropConfig.h"

#include "engine/resources/Resources.h"
#include "game/config/AppConstant.h"

std::shared_ptr<Sprite> PropConfig::GetSprite() const {
    if (image.empty()) return nullptr;
    return Resources::LoadSprite(AppConstant::GamePrefix + "UI", image);
}
