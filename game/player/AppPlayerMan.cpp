/*
 * Loads the play record on first use and writes it back after each counted play.
 */
#include "game/player/AppPlayerMan.h"

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"

void AppPlayerMan::InitData() {
    if (inited) return;
    inited = true;
    const std::string text = Prefs::GetString(PLAYER_KEY, "");
    std::string error;
    if (!text.empty() && !FromJsonText(text, player, &error)) {
        Log::Error("app player record unreadable, starting a new one: " + error.substr(0, error.find("; last read")));
        // A failed read may have filled some fields, so the record is reset completely.
        player = AppPlayerInfo{};
    }
    // AddPlayCount dereferences playCount unchecked and relies on this.
    if (!player.playCount) player.playCount.emplace();
}

bool AppPlayerMan::FlushToStorage() { return Prefs::SetString(PLAYER_KEY, ToJsonText(player)); }

void AppPlayerMan::AddPlayCount(AppName appName) {
    InitData();
    (*player.playCount)[appName] += 1;
    player.latestPlayApp = appName;
    FlushToStorage();
}
