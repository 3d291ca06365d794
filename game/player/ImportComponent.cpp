/*
 * Shows one promoted game at a time: Start hides the node when cross promotion is off, otherwise
 * PickIcon chooses a config, and Update repeats that choice on a timer. ClickIcon acts on the
 * config chosen last.
 */
#include "game/player/ImportComponent.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TweenManager.h"
#include "engine/resources/Reflection.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/Utils.h"
#include "game/player/AppsMan.h"

#include <algorithm>

void ImportComponent::Reflect(TypeInfo& t) {
    t.Field("icon", &ImportComponent::icon).Handler("ClickIcon", &ImportComponent::ClickIcon);
}

void ImportComponent::Start() {
    if (!AppsMan::Instance()->IsCrossOpened()) {
        node()->SetActive(false);
        return;
    }
    PickIcon();
}

void ImportComponent::PickIcon() {
    currentCfg = AppsMan::Instance()->GetRandomPromCfg(excluded);
    if (!currentCfg) {
        node()->SetActive(false);   // nothing to promote
        return;
    }
    if (icon) {
        Utils::SetSpriteFrame(icon.Get(), "UI", currentCfg->icon);
        icon->SetNativeSize();
    }
}

void ImportComponent::Update() {
    if (stopped) return;
    deltaTime += Time::unscaledDeltaTime;   // a paused game still turns the icon
    // Both values are in seconds: with lastChangeTime 3, a deltaTime of 5.9 keeps the icon and 6
    // changes it.
    if (deltaTime - lastChangeTime < kChangeSeconds) return;
    lastChangeTime = deltaTime;
    PickIcon();
}

double ImportComponent::SecondsUntilDue() const {
    if (stopped) return kNotDue;
    // At deltaTime 4 and lastChangeTime 3 this gives 2; an overdue change gives 0, not a negative
    // wait.
    return std::max(0.0, static_cast<double>(kChangeSeconds - (deltaTime - lastChangeTime)));
}

void ImportComponent::ClickIcon() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (!currentCfg) return;
    const AppName game = currentCfg->name;
    TweenManager::KillAll();
    AppsMan::Instance()->SelectApp(game);
    SceneManager::LoadScene("LoadingResourcesScene");
    AppsMan::LogAppAction("CrossClicked", game);
}
