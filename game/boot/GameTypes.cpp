#include "game/boot/GameTypes.h"

#include "game/config/ConfigTypes.h"
#include "game/economy/EconomyTypes.h"
#include "game/frame/FrameTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/screens/ScreensTypes.h"
#include "game/services/ServicesTypes.h"

void RegisterGameTypes() {
    RegisterFrameTypes();
    RegisterConfigTypes();
    RegisterGameplayTypes();
    RegisterPlayerTypes();
    RegisterEconomyTypes();
    RegisterScreensTypes();
    RegisterServicesTypes();
}
