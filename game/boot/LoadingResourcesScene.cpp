/*
 * Runs a game switch in steps: Start empties the bar and waits 0.1 s, BeginLoad starts the data
 * layer and store for this game, and the LoadGameScene routine polls the asynchronous load once
 * per frame to move the bar.
 */
#include "game/boot/LoadingResourcesScene.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Tween.h"
#include "engine/render/Image.h"
#include "engine/resources/Reflection.h"
#include "game/config/AppConstant.h"
#include "game/economy/StoreMan.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/DialogManager.h"
#include "game/boot/LogicMan.h"
#include "game/frame/Utils.h"
#include "game/player/AppsMan.h"

void LoadingResourcesScene::Reflect(TypeInfo& t) {
    t.Field("progress", &LoadingResourcesScene::progress).Field("progressIndex", &LoadingResourcesScene::progressIndex);
}

std::string LoadingResourcesScene::GetScenPrefix() const { return AppConstant::ScenePrefix; }

void LoadingResourcesScene::ShowProgress(float p) {
    if (progress && p >= progress->fillAmount) progress->fillAmount = p;
}

void LoadingResourcesScene::Start() {
    Utils::DoGC(false);
    if (progress) progress->fillAmount = 0;
    Sequence delay = Tweens::Sequence();
    delay.AppendInterval(0.1f);
    // The scene may be gone before the delay ends, so the callback holds a Ref and tests it
    // instead of using a bare `this`.
    delay.AppendCallback([self = Ref<LoadingResourcesScene>(this)] {
        if (self) self->BeginLoad();
    });
}

void LoadingResourcesScene::BeginLoad() {
    // LogicMan does its work once per process, so on later switches the store's Init is the only
    // part that runs again.
    if (AppsMan::Instance()->GetCurrentName() == AppName_Mirelo) {
        LogicMan::Instance()->StartGame();
        StoreMan::Instance()->Init();
    }
    StartRoutine(LoadGameScene());
}

Routine LoadingResourcesScene::LoadGameScene() {
    auto load = SceneManager::LoadSceneAsync(GetScenPrefix() + GetStartSceneName());
    while (!load->isDone) {
        ShowProgress(load->progress);
        co_await NextFrame();
    }
}

void LoadingResourcesScene::OnDestroy() {
    // Sounds and dialogs of the scene being left must not carry over into the next one.
    AudioPlayer::Instance()->ClearAll();
    DialogManager::Instance()->CloseAll();
    Utils::DoGC(false);
}
