#pragma once
// The kinds of things the player owns or is given. Values are stored and compared: never renumber.
// Maps keyed by ItemType are stored with the member's name as the key ("HINT", "STEP_BACK").
#include "engine/platform/Json.h"

enum ItemType : int {
    ItemType_NONE = 0,
    ItemType_DIAMOND = 1,
    ItemType_SKIN = 2,       // the animals' skins
    ItemType_EGG_SKIN = 3,   // the bathroom skins
    ItemType_WALL_SKIN = 4,
    ItemType_HINT = 17,
    ItemType_REMEMBER = 18,
    ItemType_STEP_BACK = 35,
};
MIRELO_JSON_ENUM(ItemType, {ItemType_NONE, "NONE"}, {ItemType_DIAMOND, "DIAMOND"}, {ItemType_SKIN, "SKIN"},
                 {ItemType_EGG_SKIN, "EGG_SKIN"}, {ItemType_WALL_SKIN, "WALL_SKIN"}, {ItemType_HINT, "HINT"},
                 {ItemType_REMEMBER, "REMEMBER"}, {ItemType_STEP_BACK, "STEP_BACK"})
