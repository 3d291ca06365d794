#pragma once
// A marker in the level views, shown only while the level can still pay its first-win reward:
// during an authoring try-out, or when the level played is the player's frontier level.
#include "engine/core/Component.h"

class GameDiamond : public Component {
public:
    // Whether the level being played still pays its reward.
    static bool LevelPaysReward();

protected:
    void Awake() override;
};
