#pragma once
// The experiments a player can be grouped in; the value is the key of PlayerInfo::abTest.
enum ABTestType : int {
    ABTestType_Level = 1,          // selects the level-list variant
    ABTestType_ManRange = 2,
    ABTestType_PurchaseSkin2 = 12,
};
