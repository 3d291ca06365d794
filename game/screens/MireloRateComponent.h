#pragma once
// The rating dialog ("Prefabs/RateView"): five stars open the game's store page (or, in a build
// without one, thank the player) and the player is not asked again.
#include "game/frame/PopupDialog.h"

class TypeInfo;

class MireloRateComponent : public PopupDialog<MireloRateComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/RateView";
    static void Reflect(TypeInfo& t);

    void On5StarClicked();
    void CloseClicked();
};
