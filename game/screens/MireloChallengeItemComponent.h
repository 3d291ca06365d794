#pragma once
// One card of the challenge lobby and of the player's own levels: a live miniature of a server level
// with its author and counts; the lobby's card plays it, the player's own card shows its approval
// state and offers edit and delete.
#include "engine/render/SpriteMask.h"
#include "engine/render/Text.h"
#include "game/online/ServerLevelConfig.h"

#include <functional>
#include <string>

class TypeInfo;

class MireloChallengeItemComponent : public Component {
public:
    using Action = std::function<void()>;
    static constexpr float MiniatureScale = 0.26f;   // the whole 7.2 × 12.8 board in the card
    static void Reflect(TypeInfo& t);

    Ref<Node> ndLevel;          // parent of the miniature
    Ref<SpriteMask> mask;       // clips the miniature
    Ref<Text> lblAuthor;
    Ref<Text> lblPlays;
    Ref<Text> lblWinRate;
    Ref<Text> lblLikes;
    Ref<Text> lblState;         // the approval state (own levels only)
    Ref<Node> ndUnreadable;     // shown when the level's content cannot be built
    Action onPlay;              // the card itself
    Action onEdit;
    Action onDelete;

    void Init(const ServerLevelConfig& level, int slot);
    void PlayClicked();
    void EditClicked();
    void DeleteClicked();

    // "45%" of plays won; "-" before anyone played it.
    static std::string WinRateText(const ServerLevelConfig& level);
    // "Approved", "Waiting for approval" or "Removed".
    static std::string StateText(const ServerLevelConfig& level);
};
