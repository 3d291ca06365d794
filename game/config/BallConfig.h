#pragma once
// A ball of the shared code base (table "Config/BallConfigs"); loaded, looked up by nothing here.
#include "game/config/ConfigJson.h"

#include <string>

struct BallConfig {
    int id = 0;
    int type = 0;
    std::string image;
    std::string name;
};
MIRELO_CONFIG_RECORD(BallConfig, id, type, image, name)

struct LevelBallConfig {
    BallConfig config;
    int index = 0;
};
MIRELO_CONFIG_RECORD(LevelBallConfig, config, index)
