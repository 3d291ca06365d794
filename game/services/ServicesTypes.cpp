/*
 * Gives Reflection a string name for the bridge, component and manager types of the services layer
 * in one call. The strings are data that view files refer to, so renaming a class does not rename
 * its entry here, and changing a string breaks the views that use it.
 */
#include "game/services/ServicesTypes.h"

#include "engine/resources/Reflection.h"
#include "game/services/AdsManager.h"
#include "game/bridge/AndroidUtils.h"
#ifndef MIRELO_ANDROID
#include "game/bridge/AdvertOverlay.h"
#endif
#include "game/services/AnalyseManager.h"
#include "game/services/CrossProm.h"
#include "game/services/CrossPromoManager.h"
#include "game/services/NativeAdsComponent.h"
#include "game/bridge/NativeCallBack.h"
#include "game/services/NetworkCheckComponent.h"
#include "game/services/NotificationManager.h"
#include "game/services/RateManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/ShareManager.h"

void RegisterServicesTypes() {
    Reflection::Register<NativeCallBack>("NativeCallBack");
#ifndef MIRELO_ANDROID
    // Registered under the same condition as its include above; the two must change together or
    // the Android build meets an undeclared type.
    Reflection::Register<AdvertOverlay>("AdvertOverlay");   // the desktop stand-in's advert
#endif
    Reflection::Register<NativeAdsComponent>("NativeAdsComponent");
    Reflection::Register<NetworkCheckComponent>("NetworkCheckComponent");
    Reflection::Register<CrossProm>("CrossProm");
    // Managers, so their hidden nodes carry their names.
    Reflection::Register<AndroidUtils>("AndroidUtils");
    Reflection::Register<AdsManager>("AdsManager");
    Reflection::Register<AnalyseManager>("AnalyseManager");
    Reflection::Register<RemoteConfigManager>("RemoteConfigManager");
    Reflection::Register<NotificationManager>("NotificationManager");
    Reflection::Register<RateManager>("RateManager");
    Reflection::Register<ShareManager>("ShareManager");
    Reflection::Register<CrossPromoManager>("CrossPromoManager");
}
