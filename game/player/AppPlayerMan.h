#pragma once
// Owner of the family's AppPlayerInfo record, written whole on every change like the player record.
#include "game/config/AppConstant.h"
#include "engine/core/SceneSingleton.h"
#include "game/player/AppPlayerInfo.h"

class AppPlayerMan : public SceneSingleton<AppPlayerMan> {
public:
    static inline const std::string& PLAYER_KEY = AppConstant::AppPlayerKey;

    bool inited = false;
    AppPlayerInfo player;

    // Reads the stored record once; a missing or unreadable one gives a new record.
    void InitData();
    bool FlushToStorage();
    void AddPlayCount(AppName appName);
};
