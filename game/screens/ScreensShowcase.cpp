/*
 * Starts the data layer and opens the one screen named by `view`. Awake selects the app and starts
 * the data; Start goes on only if that worked, forces the player's level when one is given, and
 * then compares `view` with the known names. No flag passes between the two: Start asks the data
 * layer itself whether it has started.
 */
#include "game/screens/ScreensShowcase.h"

#include "engine/core/Seam.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Tweens.h"
#include "engine/platform/Log.h"
#include "engine/resources/Reflection.h"
#include "game/gameplay/PlayScreens.h"
#include "game/player/AppsMan.h"
#include "game/player/PlayerMan.h"
#include "game/screens/MireloRateComponent.h"
#include "game/screens/MireloSuccessComponent.h"
#include "game/screens/NoticeComponent.h"
#include "game/screens/SettingComponent.h"
#include "game/bridge/AndroidUtils.h"

void ScreensShowcase::Reflect(TypeInfo& t) {
    t.Field("view", &ScreensShowcase::view).Field("playerLevel", &ScreensShowcase::playerLevel);
}

void ScreensShowcase::Awake() {
    AppsMan::Instance()->SelectApp(AppName_Mirelo);
    DataStart* start = Seam<DataStart>::Get();
    if (!start)
        Log::Error("ScreensShowcase: nothing starts the data layer");
    else if (!start->StartGame())
        Log::Error("ScreensShowcase: " + start->StartError());
}

void ScreensShowcase::Start() {
    DataStart* start = Seam<DataStart>::Get();
    // Awake has already logged the reason, so this returns without another message.
    if (!start || !start->Started()) return;
    // Done before a view opens, so a view that reads the level finds the forced one.
    if (playerLevel > 0) PlayerMan::Instance()->ForceSetLevel(playerLevel);
    if (view == "success") MireloSuccessComponent::CreateAndPop(7, false, true, 0, nullptr, nullptr);
    else if (view == "claim") {
        // Next is pressed once the dialog has settled, as a player would.
        if (auto* dlg = MireloSuccessComponent::CreateAndPop(7, false, true, 0, nullptr, nullptr))
            Tweens::DelayedCall(0.5f, [ref = Ref<MireloSuccessComponent>(dlg)] {
                // The dialog may be closed within the half second; the Ref then gives null and the
                // press is dropped.
                if (MireloSuccessComponent* d = ref.Get()) d->OnNextClicked();
            }).SetTarget(dlg);
    }
    else if (view == "settings") SettingComponent::CreateAndPop();
    else if (view == "notice") NoticeComponent::CreateAndPopYes("Upload Success!\nAfter approval, your level will be displayed in the challenge lobby", nullptr);
    else if (view == "question") NoticeComponent::CreateAndPopYesNo("清空当前砖块，确认？", "Yes", "No", nullptr, nullptr);
    else if (view == "rate") MireloRateComponent::CreateAndPop();
    else if (view == "levels") SceneManager::LoadScene("LevelScene");
    else if (view == "advert") AndroidUtils::Instance()->CallStatic("showInterstitalAd", {"default"});
    else Log::Warning("ScreensShowcase: no view named " + view);
}
