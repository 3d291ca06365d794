/*
 * Shows one level as a locked or an open card and starts it when tapped. Init stores the level and
 * its slot, and Refresh derives the look from the unlock level in GameMan; LevelClicked asks
 * IsLocked again at the tap. Cards are reused from page to page, so Refresh must be run again
 * whenever the level changes.
 */
#include "game/screens/MireloLevelItemComponent.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Tweens.h"
#include "engine/resources/Reflection.h"
#include "game/frame/AudioPlayer.h"
#include "game/gameplay/GameMan.h"
#include "game/screens/LevelsMan.h"

void MireloLevelItemComponent::Reflect(TypeInfo& t) {
    t.Field("ndLock", &MireloLevelItemComponent::ndLock)
        .Field("ndUnLock", &MireloLevelItemComponent::ndUnLock)
        .Field("ndLevel", &MireloLevelItemComponent::ndLevel)
        .Field("lblLevel", &MireloLevelItemComponent::lblLevel)
        .Field("lblLevel2", &MireloLevelItemComponent::lblLevel2)
        .Field("mask", &MireloLevelItemComponent::mask)
        .Field("ndDone", &MireloLevelItemComponent::ndDone)
        .Field("ndCurrent", &MireloLevelItemComponent::ndCurrent)
        .Handler("LevelClicked", &MireloLevelItemComponent::LevelClicked);
}

void MireloLevelItemComponent::Init(const LevelConfig& config, int idx) {
    levelConfig = config;
    index_ = idx;
    Refresh();
}

void MireloLevelItemComponent::Refresh() {
    // A card that has not been given a level hides itself; IsLocked treats it as locked too.
    if (!levelConfig) {
        node()->SetActive(false);
        return;
    }
    node()->SetActive(true);
    if (Node* n = ndLock.Get()) n->SetActive(false);
    if (Node* n = ndUnLock.Get()) n->SetActive(false);
    const std::string title = "LV" + std::to_string(levelConfig->id);
    // Both labels are set before the lock check, so a locked card also carries its number.
    if (Text* t = lblLevel.Get()) t->text = title;
    if (Text* t = lblLevel2.Get()) t->text = title;
    if (IsLocked()) {
        if (Node* n = ndLock.Get()) n->SetActive(true);
        return;
    }
    if (Node* n = ndUnLock.Get()) n->SetActive(true);
    const int next = GameMan::Instance()->GetUnlockLevel();
    // The unlock level is the one to play next. With 12 unlocked, 11 is marked done, 12 is current
    // and 13 has already left above as locked.
    if (Node* n = ndDone.Get()) n->SetActive(levelConfig->id < next);
    if (Node* n = ndCurrent.Get()) n->SetActive(levelConfig->id == next);
    // Reached by unlocked levels alone, so no miniature is asked for behind a lock.
    LevelsMan::Instance()->ShowMiniature(*levelConfig, MiniatureScale, ndLevel.Get(), mask.Get(), index_);
}

bool MireloLevelItemComponent::IsLocked() const {
    return !levelConfig || GameMan::Instance()->GetUnlockLevel() < levelConfig->id;
}

void MireloLevelItemComponent::LevelClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (IsLocked()) {
        // A locked card says no with a wobble (its click is the only sound).
        lockedShake.Complete();
        // The wobble before is completed first, so quick taps do not stack two shakes on one node.
        lockedShake = Tweens::Shake(node(), 8, 0.3f);
        return;
    }
    GameMan::Instance()->PlayLevel(levelConfig->id);
}
