#pragma once
// A ball of the shared code base (table "Config/BallConfigs"); loaded, looked up by nothing here.
#include "engine/platform/Json.h"

#include <string>

struct BallConfig {
    int id = 0;
    int type = 0;
    std::string image;
    std::string name;
};
MIRELO_JSON_RECORD(BallConfig, id, type, image, name)

struct LevelBallConfig {
    BallConfig config;
    int index = 0;
};
MIRELO_JSON_RECORD(LevelBallConfig, config, index)
