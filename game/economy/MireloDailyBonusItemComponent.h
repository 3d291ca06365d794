#pragma once
// One day of the daily-bonus calendar: "Day N", the reward's picture (with "xN" for diamonds) and
// the claimed mark once the player has claimed that day.
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/config/DailyBonusConfig.h"

#include <optional>

class TypeInfo;

class MireloDailyBonusItemComponent : public Component {
public:
    static void Reflect(TypeInfo& t);

    Ref<Node> ndCount;
    Ref<Image> spItemWithCount;
    Ref<Text> lblCount;
    Ref<Node> ndItem;
    Ref<Image> spItem;
    Ref<Text> lblDay;
    Ref<Image> spClaimed;
    std::optional<DailyBonusConfig> dailyBonusCfg;

    void InitWith(const DailyBonusConfig& data, int index);
    void Refresh();
};
