/*
 * Connects the game's component classes to the names by which view and scene files refer to them.
 * The other folders register their own types, and the start-up types are added here.
 */
#include "game/boot/GameTypes.h"

#include "engine/resources/Reflection.h"
#include "game/boot/EffectMan.h"
#include "game/boot/GamePrepare.h"
#include "game/boot/IntroTimer.h"
#include "game/boot/LoadingResourcesScene.h"
#include "game/boot/LoadingScene.h"
#include "game/boot/LogicMan.h"
#include "game/config/ConfigTypes.h"
#include "game/economy/EconomyTypes.h"
#include "game/editor/EditorTypes.h"
#include "game/frame/FrameTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/screens/ScreensTypes.h"
#include "game/services/ServicesTypes.h"

namespace {
// Start-up and scene flow.
void RegisterBootTypes() {
    // The string is what the files contain, so renaming a class must leave its string alone or
    // change the files with it.
    Reflection::Register<EffectMan>("EffectMan");
    Reflection::Register<LogicMan>("LogicMan");
    Reflection::Register<GamePrepare>("GamePrepare");
    Reflection::Register<LoadingScene>("LoadingScene");
    Reflection::Register<IntroTimer>("IntroTimer");
    Reflection::Register<LoadingResourcesScene>("LoadingResourcesScene");
}
}  // namespace

// A new component folder needs its own call here, or its types stay unknown to the files.
void RegisterGameTypes() {
    RegisterFrameTypes();
    RegisterConfigTypes();
    RegisterGameplayTypes();
    RegisterPlayerTypes();
    RegisterEconomyTypes();
    RegisterScreensTypes();
    RegisterServicesTypes();
    RegisterEditorTypes();
    RegisterBootTypes();
}
