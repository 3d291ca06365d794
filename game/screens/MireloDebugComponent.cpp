/*
 * Steps a level number up and down and starts the game at it. Awake copies the player's level into
 * the panel, StepLevel moves that copy within bounds and refreshes the label, and ConfirmClicked
 * plays the number shown. The remaining handlers open the HTTP debug and settings pop-ups or close
 * the panel.
 */
#include "game/screens/MireloDebugComponent.h"

#include "engine/resources/Reflection.h"
#include "game/config/ConfigMan.h"
#include "game/frame/AudioPlayer.h"
#include "game/gameplay/GameMan.h"
#include "game/player/PlayerMan.h"
#include "game/screens/MireloHttpDebugComponent.h"
#include "game/screens/SettingComponent.h"

void MireloDebugComponent::Reflect(TypeInfo& t) {
    t.Field("lblLevel", &MireloDebugComponent::lblLevel)
        .Handler("OnAddLevel", &MireloDebugComponent::OnAddLevel)
        .Handler("OnAdd30Level", &MireloDebugComponent::OnAdd30Level)
        .Handler("OnSubLevel", &MireloDebugComponent::OnSubLevel)
        .Handler("OnSub30Level", &MireloDebugComponent::OnSub30Level)
        .Handler("ConfirmClicked", &MireloDebugComponent::ConfirmClicked)
        .Handler("HttpClicked", &MireloDebugComponent::HttpClicked)
        .Handler("SettingsClicked", &MireloDebugComponent::SettingsClicked)
        .Handler("CloseClicked", &MireloDebugComponent::CloseClicked);
}

void MireloDebugComponent::Awake() {
    level = PlayerMan::Instance()->GetLevel();
    Refresh();
}

void MireloDebugComponent::StepLevel(int delta) {
    level += delta;
    if (level <= 0) {
        level = 1;
    } else {
        // The inner max keeps the upper bound at 1 even if the config reports no levels. With 100
        // levels, 90 + 30 becomes 100.
        level = std::min(level, std::max(1, ConfigMan::Instance()->GetMaxLevel(LevelListType_Normal)));
        // SetLevel only raises, so stepping down needs the forced form.
        PlayerMan::Instance()->ForceSetLevel(level);
    }
    Refresh();
}

void MireloDebugComponent::Refresh() {
    if (Text* t = lblLevel.Get()) t->text = "Level " + std::to_string(level);
}

void MireloDebugComponent::ConfirmClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // Copied first, so that nothing is read from the panel once it has been closed.
    const int chosen = level;
    Close();   // the scene change would take the panel anyway; the stack is left clean
    GameMan::Instance()->PlayLevel(chosen);
}

void MireloDebugComponent::HttpClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    MireloHttpDebugComponent::CreateAndPop();
}

void MireloDebugComponent::SettingsClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    SettingComponent::CreateAndPop();
}

void MireloDebugComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}
