/*
 * Plays the click sound and leaves for the selection scene.
 */
#include "game/frame/BackComponent.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/resources/Reflection.h"
#include "game/frame/AudioPlayer.h"

void BackComponent::Reflect(TypeInfo& t) { t.Handler("OnBackClicked", &BackComponent::OnBackClicked); }

void BackComponent::OnBackClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // timeScale is static and not tied to a scene, so a paused or slowed game would otherwise
    // carry its speed into the next one.
    Time::timeScale = 1;
    SceneManager::LoadScene("SelectScene");
}
