#include "game/online/ServerLevelConfig.h"

#include "game/config/LevelStorageData.h"

std::optional<LevelConfig> ServerLevelConfig::CreateLevelConfig() const {
    LevelStorageData data;
    if (!FromJsonText(content, data, nullptr)) return std::nullopt;
    LevelConfig config;
    config.id = _id;
    return config;
}
