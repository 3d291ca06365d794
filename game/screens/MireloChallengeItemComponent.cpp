/*
 * Fills a card from one server level and passes its button presses to callbacks set from outside.
 * Init asks the level for a playable config, writes the labels, then either swaps in a new
 * miniature or empties the holder. The click handlers play the button sound and call the matching
 * callback if it is set. Init leaves the callbacks alone, so a reused card keeps its old ones
 * until they are replaced.
 */
#include "game/screens/MireloChallengeItemComponent.h"

#include "engine/resources/Reflection.h"
#include "game/frame/AudioPlayer.h"
#include "game/screens/LevelsMan.h"

#include <cmath>

void MireloChallengeItemComponent::Reflect(TypeInfo& t) {
    t.Field("ndLevel", &MireloChallengeItemComponent::ndLevel)
        .Field("mask", &MireloChallengeItemComponent::mask)
        .Field("lblAuthor", &MireloChallengeItemComponent::lblAuthor)
        .Field("lblPlays", &MireloChallengeItemComponent::lblPlays)
        .Field("lblWinRate", &MireloChallengeItemComponent::lblWinRate)
        .Field("lblLikes", &MireloChallengeItemComponent::lblLikes)
        .Field("lblState", &MireloChallengeItemComponent::lblState)
        .Field("ndUnreadable", &MireloChallengeItemComponent::ndUnreadable)
        .Handler("PlayClicked", &MireloChallengeItemComponent::PlayClicked)
        .Handler("EditClicked", &MireloChallengeItemComponent::EditClicked)
        .Handler("DeleteClicked", &MireloChallengeItemComponent::DeleteClicked);
}

std::string MireloChallengeItemComponent::WinRateText(const ServerLevelConfig& level) {
    // Also keeps the division below from dividing by zero.
    if (level.challengeCount <= 0) return "-";
    // Wins are capped at the play count, so 12 wins in 10 plays still read 100%. Halves round up:
    // 1 win in 8 is 12.5 and reads 13%.
    const double rate = 100.0 * std::min(level.winCount, level.challengeCount) / level.challengeCount;
    return std::to_string(static_cast<int>(std::lround(rate))) + "%";
}

std::string MireloChallengeItemComponent::StateText(const ServerLevelConfig& level) {
    // Removal outranks approval: a level that is both deleted and approved reads "Removed".
    if (level.deleted) return "Removed";
    return level.approved ? "Approved" : "Waiting for approval";
}

void MireloChallengeItemComponent::Init(const ServerLevelConfig& level, int slot) {
    const std::optional<LevelConfig> playable = level.CreateLevelConfig();
    auto set = [](const Ref<Text>& label, const std::string& text) {
        if (Text* t = label.Get()) t->text = text;
    };
    set(lblAuthor, level.playerName.empty() ? "Player_" + std::to_string(level.playerId) : level.playerName);
    set(lblPlays, std::to_string(level.challengeCount));
    set(lblWinRate, WinRateText(level));
    set(lblLikes, std::to_string(level.likeCount));
    set(lblState, StateText(level));
    Node* holder = ndLevel.Get();
    Node* miniature = nullptr;
    // Without a playable config the old miniature must still go, or a reused card would show
    // another level's picture.
    if (playable) miniature = LevelsMan::Instance()->ShowMiniature(*playable, MiniatureScale, holder, mask.Get(), slot);
    else if (holder)
        for (Node* child : holder->Children()) DestroyImmediate(child);
    // Covers a config that was read but whose miniature could not be built, as well as a missing
    // config.
    if (Node* n = ndUnreadable.Get()) n->SetActive(!miniature);
}

void MireloChallengeItemComponent::PlayClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (onPlay) onPlay();
}

void MireloChallengeItemComponent::EditClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (onEdit) onEdit();
}

void MireloChallengeItemComponent::DeleteClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (onDelete) onDelete();
}
