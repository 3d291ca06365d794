#pragma once
// A development scene's helper ("DevScreens"): starts the data layer and opens one of the
// screens' views so it can be looked at on its own (`mirelo --scene DevSuccess`).
// `view`: "success" (the success dialog of a rewarded win), "claim" (the same, its diamonds flying),
// "settings", "notice" (one button),
// "question" (two buttons), "rate", "advert" (the phone SDK's interstitial, the desktop stand-in
// by default), or "levels" (the level selection with the player's next level
// at `playerLevel`).
#include "engine/core/Component.h"

#include <string>

class TypeInfo;

class ScreensShowcase : public Component {
public:
    static void Reflect(TypeInfo& t);

    std::string view = "success";
    int playerLevel = 0;   // 0 leaves the player's record as it is

protected:
    void Awake() override;
    void Start() override;
};
