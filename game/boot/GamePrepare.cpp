#include "game/boot/GamePrepare.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "game/boot/EffectMan.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/frame/Utils.h"
#include "game/gameplay/GameMan.h"
#include "game/player/AppsMan.h"
#include "game/bridge/NativeCallBack.h"
#include "game/services/NotificationManager.h"

#include <algorithm>

void GamePrepare::Awake() {
    if (_inited) return;
    _inited = true;
    Node::DontDestroyOnLoad(node());
    Node* callback = Node::Create("NativeCallBack");
    callback->AddComponent<NativeCallBack>();
    Node::DontDestroyOnLoad(callback);
    AppsMan::Instance()->Init();
    if (Utils::IsPad()) EffectMan::Instance()->moveSpeed = 3000;
    NotificationManager::Instance()->UnscheduleNotification();
    pauseListener_ = App::AddPauseListener([this](bool paused) { OnApplicationPause(paused); });
}

void GamePrepare::OnDestroy() {
    if (!pauseListener_) return;   // a copy that found the application already prepared
    App::RemovePauseListener(pauseListener_);
    // The prepared object survives every scene load, so it goes only when the engine shuts down;
    // an engine booted again in the same process (tests) prepares again.
    _inited = false;
    Log::Info("OnApplicationQuit");
}

void GamePrepare::OnApplicationPause(bool paused) {
    Log::Info(std::string("OnApplicationPause:") + (paused ? "True" : "False"));
    if (paused == mPaused) return;
    mPaused = paused;
    if (paused) OnGameHide();
    else OnGameShow();
}

void GamePrepare::OnGameHide() {
    ScheduleNotifications();
    TTEventDispatcher::Instance()->DispatchEvent("GameHide");
    AppsMan::Instance()->FlushTrackLog();
    Prefs::WritePending();   // a phone may end a paused game without a word
}

void GamePrepare::OnGameShow() {
    NotificationManager::Instance()->UnscheduleNotification();
    TTEventDispatcher::Instance()->DispatchEvent("GameShow");
}

void GamePrepare::ScheduleNotifications() {
    NotificationManager* n = NotificationManager::Instance();
    std::string appName = Localization::Translate("app_name");
    int64_t left = GameMan::Instance()->GetDailyBonusLeftTimeSec();
    n->ScheduleNotification(std::max<int64_t>(left, 3600), "Daily Bonus is ready, come to claim it!", appName, 1);
    static const int kDays[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30};
    // Six reminder texts, "noti_tips1" to "noti_tips6", taken in turn.
    for (int i = 0; i < 13; ++i)
        n->ScheduleNotification(int64_t{kDays[i]} * 86400,
                                Localization::Translate("noti_tips" + std::to_string(i % 6 + 1)), appName, i + 2);
}
