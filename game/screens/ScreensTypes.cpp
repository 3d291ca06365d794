/*
 * Ties the names that view files use to the C++ component types of the screens. It is one flat run
 * of registrations, with no branches and no state of its own, so whatever runs it gets the whole
 * list.
 */
#include "game/screens/ScreensTypes.h"

#include "engine/resources/Reflection.h"
#include "game/screens/BackKey.h"
#include "game/screens/ButtonConfig.h"
#include "game/screens/LevelBottomTabs.h"
#include "game/screens/FBLoginComponent.h"
#include "game/screens/LevelsMan.h"
#include "game/screens/MireloChallengeItemComponent.h"
#include "game/screens/MireloDebugComponent.h"
#include "game/screens/MireloEditorLevelScene.h"
#include "game/screens/MireloHttpDebugComponent.h"
#include "game/screens/MireloLeaderboardItemComponent.h"
#include "game/screens/MireloLeaderboardScene.h"
#include "game/screens/MireloLevelItemComponent.h"
#include "game/screens/MireloMyLevelScene.h"
#include "game/screens/MireloLevelScene.h"
#include "game/screens/MireloRateComponent.h"
#include "game/screens/MireloSuccessComponent.h"
#include "game/screens/NoticeComponent.h"
#include "game/screens/PageSwipe.h"
#include "game/frame/PageView.h"
#include "game/screens/ScreensShowcase.h"
#include "game/screens/SettingComponent.h"
#include "game/screens/StartScene.h"

// The string is the name a view file has to use, and the template argument is the type behind it.
// Renaming a class in C++ does not change its string, so existing view files depend on the string
// staying as it is. OnlineLevelList has no line because it is abstract; concrete screens take its
// fields through ReflectList.
void RegisterScreensTypes() {
    Reflection::Register<MireloSuccessComponent>("MireloSuccessComponent");
    Reflection::Register<NoticeComponent>("NoticeComponent");
    Reflection::Register<SettingComponent>("SettingComponent");
    Reflection::Register<MireloRateComponent>("MireloRateComponent");
    Reflection::Register<MireloLevelScene>("MireloLevelScene");
    Reflection::Register<MireloLevelItemComponent>("MireloLevelItemComponent");
    Reflection::Register<MireloEditorLevelScene>("MireloEditorLevelScene");
    Reflection::Register<MireloMyLevelScene>("MireloMyLevelScene");
    Reflection::Register<MireloChallengeItemComponent>("MireloChallengeItemComponent");
    Reflection::Register<LevelsMan>("LevelsMan");
    // PageView comes from game/frame but is registered here with the screens.
    Reflection::Register<PageView>("PageView");
    // Its two callbacks are std::function members, so the owner sets them in code.
    Reflection::Register<PageSwipe>("PageSwipe");
    Reflection::Register<BackKey>("BackKey");
    Reflection::Register<LevelBottomTabs>("LevelBottomTabs");
    Reflection::Register<ButtonConfig>("ButtonConfig");
    // Registered without a debug condition, like the rest of the list.
    Reflection::Register<ScreensShowcase>("ScreensShowcase");
    Reflection::Register<StartScene>("StartScene");
    Reflection::Register<FBLoginComponent>("FBLoginComponent");
    Reflection::Register<MireloLeaderboardScene>("MireloLeaderboardScene");
    Reflection::Register<MireloLeaderboardItemComponent>("MireloLeaderboardItemComponent");
    Reflection::Register<MireloDebugComponent>("MireloDebugComponent");
    Reflection::Register<MireloHttpDebugComponent>("MireloHttpDebugComponent");
}
