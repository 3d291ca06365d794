#pragma once
// One shop entry: a diamond pack (StoreConfigs) or an item (StoreItemConfigs).
#include "engine/platform/Json.h"

#include <string>

// The shop's kinds of entry that this game grants.
enum StoreType : int {
    StoreType_Diamonds = 2,
    StoreType_Hint = 4,
    StoreType_Memory = 5,
    StoreType_StepBack = 13,
};

struct StoreConfig {
    int id = 0;
    int type = 0;          // StoreType
    int count = 0;         // amount granted
    float price = 0;       // in diamonds; 0 or less: free for watching a rewarded advert
    std::string image;     // sprite in the "UI" atlas
    bool popular = false;  // shows the popular badge
    std::string name;
};
MIRELO_JSON_RECORD(StoreConfig, id, type, count, price, image, popular, name)
