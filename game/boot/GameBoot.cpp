#include "game/boot/GameBoot.h"

#include "engine/core/Node.h"
#include "engine/host/ReplayDriver.h"
#include "engine/platform/Prefs.h"
#include "game/boot/GameSeams.h"
#include "game/boot/GameTypes.h"
#include "game/frame/Clock.h"
#include "game/frame/DialogManager.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/gameplay/GameMan.h"
#include "game/gameplay/MireloGameScene.h"
#include "game/player/PlayerMan.h"
#include "game/screens/BackKey.h"
#include "game/screens/SaveRetryMan.h"
#include "game/screens/MireloLevelScene.h"
#include "game/bridge/AndroidUtils.h"
#ifndef MIRELO_ANDROID
#include "game/bridge/ScriptedBridge.h"
#endif

namespace {
// The game's part of a replay dump: where the game is, what the player has, what happened.
void DumpGame(Json& d) {
    Json dialogs = Json::array();
    if (DialogManager::HasInstance())
        for (auto& dlg : DialogManager::Instance()->dialogStack)
            if (dlg) dialogs.push_back(dlg->name);
    d["dialogs"] = dialogs;
    if (MireloGameScene* scene = MireloGameScene::Instance.Get()) d["gameStep"] = static_cast<int>(scene->gameStep);
    if (Node* levels = Node::FindByName("LevelScene"))
        if (auto* selection = levels->GetComponent<MireloLevelScene>()) d["levelPage"] = selection->currentPageIndex;
    std::string stored = Prefs::GetString(PlayerMan::PLAYER_KEY, "");
    Json record;
    if (!stored.empty() && ParseJson(stored, record, nullptr)) d["player"] = record;
    if (GameMan::HasInstance()) {
        GameMan* g = GameMan::Instance();
        d["game"] = {{"currentLevel", g->CurrentLevel()}, {"successCount", g->successCount},
                     {"failCount", g->failCount}, {"tryLevel", g->tryLevel}};
    }
    if (TTEventDispatcher::HasInstance()) d["events"] = TTEventDispatcher::Instance()->TakeDispatchedSinceLastDump();
#ifndef MIRELO_ANDROID
    if (auto* bridge = AndroidUtils::BridgeAs<ScriptedBridge>()) d["bridge"] = bridge->TakeCallsSinceLastDump();
#endif
}
}  // namespace

bool BootGame(const GameOptions& options, std::string& error) {
#ifdef MIRELO_ANDROID
    const char* builtIn = "jni";   // the phone's SDK, the only bridge of that build
#else
    const char* builtIn = "desktop";
#endif
    auto bridge = AndroidUtils::MakeBridge(options.bridge.empty() ? builtIn : options.bridge, &error);
    if (!bridge) return false;
    RegisterGameTypes();
    RegisterGameSeams();
    AndroidUtils::SetBridge(std::move(bridge));
#ifndef MIRELO_ANDROID
    ScriptedBridge::InstallReplaySteps();
#endif
    ReplayDriver::AddDumpField(DumpGame);
    BackKey::Instance();   // the back button answers on every screen from the first frame
    SaveRetryMan::Instance();   // a save that fails is told and tried again, on every screen
    // {"clock": seconds}: the wall clock moves on (the daily bonus, advert pacing); game time does not.
    Clock::ResetAdvance();
    ReplayDriver::AddStep("clock", [](const Json& step, std::string& error) {
        if (!step["clock"].is_number()) {
            error = "\"clock\" needs seconds";
            return false;
        }
        Clock::Advance(static_cast<int64_t>(step["clock"].get<double>() * 1000.0));
        return true;
    });
    return true;
}
