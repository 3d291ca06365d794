#include "game/frame/FrameTypes.h"

#include "engine/resources/Reflection.h"
#include "game/frame/AudioData.h"
#include "game/frame/AudioHelper.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/BackComponent.h"
#include "game/frame/DialogManager.h"
#include "game/boot/EffectMan.h"
#include "game/boot/GamePrepare.h"
#include "game/boot/IntroTimer.h"
#include "game/frame/LoadingComponent.h"
#include "game/boot/LoadingResourcesScene.h"
#include "game/boot/LoadingScene.h"
#include "game/boot/LogicMan.h"
#include "game/frame/NumberAnimation.h"
#include "game/frame/StartEffect.h"
#include "game/screens/StartScene.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/frame/Unit.h"
#include "game/frame/UnitHelper.h"
#include "game/frame/Utils.h"

void RegisterFrameTypes() {
    Reflection::Register<DialogManager>("DialogManager");
    Reflection::Register<Mirelo::LoadingComponent>("LoadingComponent");
    Reflection::Register<BackComponent>("BackComponent");
    Reflection::Register<Utils>("Utils");
    Reflection::Register<UnitHelper>("UnitHelper");
    Reflection::Register<Unit>("Unit");
    Reflection::Register<NumberAnimation>("NumberAnimation");
    Reflection::Register<AudioPlayer>("AudioPlayer");
    Reflection::Register<AudioHelper>("AudioHelper");
    Reflection::Register<AudioData>("AudioData");
    Reflection::Register<EffectMan>("EffectMan");
    Reflection::Register<TTEventDispatcher>("TTEventDispatcher");
    // Start-up and scene flow.
    Reflection::Register<LogicMan>("LogicMan");
    Reflection::Register<GamePrepare>("GamePrepare");
    Reflection::Register<LoadingScene>("LoadingScene");
    Reflection::Register<IntroTimer>("IntroTimer");
    Reflection::Register<LoadingResourcesScene>("LoadingResourcesScene");
    Reflection::Register<StartEffect>("StartEffect");
    Reflection::Register<StartScene>("StartScene");
}
