#include "game/online/ServerLevelConfig.h"

#include "game/config/LevelStorageData.h"

std::optional<LevelConfig> ServerLevelConfig::CreateLevelConfig() const {
    LevelStorageData data;
    if (!FromJsonText(content, data, nullptr)) return std::nullopt;
    LevelConfig config;
    config.id = _id;
    // The uploaded pieces are the level: without them the shipped view of that number would play.
    config.width = data.width;
    config.height = data.height;
    config.bricks = std::move(data.bricks);
    return config;
}
