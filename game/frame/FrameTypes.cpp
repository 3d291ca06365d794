/*
 * Ties type names, as written in view files, to the C++ classes they create, through the engine's
 * reflection registry. One call does all the registering and keeps no state of its own, so it has
 * to run before the first view that uses one of these names is loaded.
 */
#include "game/frame/FrameTypes.h"

#include "engine/resources/Reflection.h"
#include "game/frame/AudioData.h"
#include "game/frame/AudioHelper.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/BackComponent.h"
#include "game/frame/DialogManager.h"
#include "game/frame/HttpManager.h"
#include "game/frame/LoadingComponent.h"
#include "game/frame/NumberAnimation.h"
#include "game/frame/StartEffect.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/frame/Unit.h"
#include "game/frame/UnitHelper.h"
#include "game/frame/Utils.h"

void RegisterFrameTypes() {
    Reflection::Register<DialogManager>("DialogManager");
    // The key leaves out the Mirelo namespace, so views look this class up by its bare name.
    Reflection::Register<Mirelo::LoadingComponent>("LoadingComponent");
    Reflection::Register<BackComponent>("BackComponent");
    Reflection::Register<Utils>("Utils");
    Reflection::Register<HttpManager>("HttpManager");
    Reflection::Register<UnitHelper>("UnitHelper");
    Reflection::Register<Unit>("Unit");
    Reflection::Register<NumberAnimation>("NumberAnimation");
    Reflection::Register<AudioPlayer>("AudioPlayer");
    Reflection::Register<AudioHelper>("AudioHelper");
    Reflection::Register<AudioData>("AudioData");
    Reflection::Register<TTEventDispatcher>("TTEventDispatcher");
}
