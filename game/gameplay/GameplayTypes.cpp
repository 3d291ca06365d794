/*
 * Ties the component names written in view files to their C++ classes, one Reflection::Register
 * call for each. The string is what a file refers to, so it is a stored format: renaming a class
 * leaves files working only while its string here stays the same. RegisterGameplayTypes has to run
 * before a view file that uses one of these names is loaded.
 */
#include "game/gameplay/GameplayTypes.h"

#include "engine/resources/Reflection.h"
#include "game/gameplay/BottomObstacle.h"
#include "game/gameplay/CameraFlow.h"
#include "game/gameplay/ComponentsShowcase.h"
#include "game/gameplay/CustomGravity.h"
#include "game/gameplay/Dot.h"
#include "game/gameplay/LeaderboardDogAnim.h"
#include "game/gameplay/MireloMultiAnim.h"
#include "game/gameplay/MoveComponent.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PosFlow.h"
#include "game/gameplay/RotateBall.h"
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

// A new component takes two additions, its header above and a line here. The strings repeat the
// class names exactly, including unusual spellings, and must match the files letter for letter.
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
    // Other code reaches this one through Instance(), yet it is registered like the rest so that a
    // view file can name it.
    Reflection::Register<GameMan>("GameMan");
    Reflection::Register<ItemCount>("ItemCount");
    Reflection::Register<BottomObstacle>("BottomObstacle");
    Reflection::Register<CameraFlow>("CameraFlow");
    Reflection::Register<ComponentsShowcase>("ComponentsShowcase");
    Reflection::Register<CustomGravity>("CustomGravity");
    Reflection::Register<Dot>("Dot");
    Reflection::Register<LeaderboardDogAnim>("LeaderboardDogAnim");
    Reflection::Register<MireloMultiAnim>("MireloMultiAnim");
    Reflection::Register<MoveComponent>("MoveComponent");
    Reflection::Register<Player>("Player");
    Reflection::Register<PosFlow>("PosFlow");
    Reflection::Register<RotateBall>("RotateBall");
}
