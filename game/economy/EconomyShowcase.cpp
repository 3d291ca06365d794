/*
 * Starts the data layer in Awake and opens the view named by the scene in Start, so the view finds
 * its data in place. If the data layer is absent or fails to start, the error is logged and no
 * view opens.
 */
#include "game/economy/EconomyShowcase.h"

#include "engine/core/Seam.h"
#include "engine/platform/Log.h"
#include "engine/resources/Reflection.h"
#include "game/config/Constant.h"
#include "game/economy/LuckySpinComponent.h"
#include "game/economy/StoreMan.h"
#include "game/gameplay/PlayScreens.h"
#include "game/player/AppsMan.h"

void EconomyShowcase::Reflect(TypeInfo& t) { t.Field("view", &EconomyShowcase::view); }

void EconomyShowcase::Awake() {
    // The game is selected before the data layer starts, since the diamond counters show the
    // balance of the selected game.
    AppsMan::Instance()->SelectApp(AppName_Mirelo);
    DataStart* start = Seam<DataStart>::Get();
    if (!start)
        Log::Error("EconomyShowcase: nothing starts the data layer");
    else if (!start->StartGame())
        Log::Error("EconomyShowcase: " + start->StartError());
}

void EconomyShowcase::Start() {
    DataStart* start = Seam<DataStart>::Get();
    // Awake has already logged the reason, so this returns without another message.
    if (!start || !start->Started()) return;
    if (view == "reward") StoreMan::Instance()->ShowDiamondsDlg(50, nullptr);
    else if (view == "item") StoreMan::Instance()->ShowGetProItemDlg(ItemType_HINT, 3, nullptr);
    else if (view == "spin") LuckySpinComponent::CreateAndPop(7, Constant::MultiClaimRange, nullptr);
    else Log::Warning("EconomyShowcase: no view named " + view);
}
