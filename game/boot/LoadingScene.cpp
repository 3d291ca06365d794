#include "game/boot/LoadingScene.h"

#include "engine/core/App.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Reflection.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/DialogManager.h"
#include "game/boot/LogicMan.h"
#include "game/frame/Utils.h"
#include "game/gameplay/GameMan.h"
#include "game/player/AppsMan.h"
#include "game/services/AnalyseManager.h"
#include "game/services/CrossPromoManager.h"
#include "game/services/NotificationManager.h"

#include <algorithm>

void LoadingScene::Reflect(TypeInfo& t) { t.Handler("OnEnterGameScene", &LoadingScene::OnEnterGameScene); }

int LoadingScene::QualityLevelForMemory(int memoryMB) {
    if (memoryMB <= 2048) return 0;
    return memoryMB < 3097 ? 3 : 5;
}

void LoadingScene::Start() {
    // The intro's first frame is drawn before the tables and the player record load, so the window
    // shows its picture at once; the quality is chosen first because it sets how that frame is drawn.
    ChooseLanguageAndQuality();
    StartRoutine(PrepareAfterFirstFrame());
}

Routine LoadingScene::PrepareAfterFirstFrame() {
    co_await NextFrame{};
    if (!StartDataAndServices()) App::Quit();
}

void LoadingScene::ChooseLanguageAndQuality() {
    Localization::SetLanguage("English");
    // The game's levels 0…5 map onto the renderer's 0…2 (filtering and line smoothing).
    int level = QualityLevelForMemory(DeviceInfo::MemoryMB());
    RenderSystem::Get().SetQuality(std::min(2, level * 2 / 5));
}

bool LoadingScene::PrepareGame() {
    ChooseLanguageAndQuality();
    return StartDataAndServices();
}

bool LoadingScene::StartDataAndServices() {
    AppsMan::Instance()->SelectApp(AppName_Mirelo);
    if (!LogicMan::Instance()->StartGame()) {
        // A broken installation: say which file once, and stop instead of playing on without tables.
        Log::Error("cannot start: " + LogicMan::Instance()->StartError());
        return false;
    }
    GameMan::Instance()->RegisterRemoteConfig();
    NotificationManager::Instance()->RegisterNotification();
    CrossPromoManager::Instance()->Prepare();
    Utils::CheckGDPRPrivacy();
    AnalyseManager::Instance()->SetTrackValue("Scene", "LoadingScene");
    return true;
}

void LoadingScene::OnEnterGameScene() { SceneManager::LoadScene("StartScene"); }

void LoadingScene::OnDestroy() {
    AudioPlayer::Instance()->ClearAll();
    DialogManager::Instance()->CloseAll();
}
