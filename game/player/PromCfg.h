#pragma once
// A sibling game promoted by the cross-promotion icon.
#include "game/player/AppName.h"

#include <string>

struct PromCfg {
    AppName name = AppName_None;
    std::string image;
    std::string icon;    // sprite in the "UI" atlas
    std::string key;
    int priority = 0;
};
