#include "game/gameplay/GameplayTypes.h"

#include "engine/resources/Reflection.h"
#include "game/gameplay/Bathtub.h"
#include "game/gameplay/GameMan.h"
#include "game/gameplay/GuidePath.h"
#include "game/gameplay/House.h"
#include "game/gameplay/ItemCount.h"
#include "game/gameplay/LevelComponent.h"
#include "game/gameplay/Line.h"
#include "game/gameplay/LineAnimator.h"
#include "game/gameplay/MireloGameScene.h"
#include "game/gameplay/PigAnim.h"
#include "game/gameplay/Pipe.h"
#include "game/gameplay/SheepAnim.h"
#include "game/gameplay/Toilet.h"
#include "game/gameplay/WolfAnim.h"

void RegisterGameplayTypes() {
    Reflection::Register<LevelComponent>("LevelComponent");
    Reflection::Register<Pipe>("Pipe");
    Reflection::Register<Line>("Line");
    Reflection::Register<LineAnimator>("LineAnimator");
    Reflection::Register<Bathtub>("Bathtub");
    Reflection::Register<House>("House");
    Reflection::Register<Toilet>("Toilet");
    Reflection::Register<SheepAnim>("SheepAnim");
    Reflection::Register<PigAnim>("PigAnim");
    Reflection::Register<WolfAnim>("WolfAnim");
    Reflection::Register<MireloGameScene>("MireloGameScene");
    Reflection::Register<GuidePath>("GuidePath");
    Reflection::Register<GameMan>("GameMan");
    Reflection::Register<ItemCount>("ItemCount");
}
