#pragma once
// One card of the level selection: a live miniature of an unlocked level, or a lock.
#include "engine/core/TweenSequence.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Text.h"
#include "game/config/LevelConfig.h"

#include <optional>

class TypeInfo;

class MireloLevelItemComponent : public Component {
public:
    static constexpr float MiniatureScale = 0.28f;
    static void Reflect(TypeInfo& t);

    Ref<Node> ndLock;     // shown on a locked level
    Ref<Node> ndUnLock;   // shown on an unlocked level
    Ref<Node> ndLevel;    // parent of the miniature
    Ref<Text> lblLevel;
    Ref<Text> lblLevel2;
    Ref<SpriteMask> mask; // clips the miniature
    Ref<Node> ndDone;     // the mark of a finished level
    Ref<Node> ndCurrent;  // the highlight of the player's next level
    std::optional<LevelConfig> levelConfig;
    int index_ = 0;       // slot on the page
    Sequence lockedShake; // the wobble of a tapped locked card

    void Init(const LevelConfig& config, int idx);
    void Refresh();
    bool IsLocked() const;
    void LevelClicked();
};
