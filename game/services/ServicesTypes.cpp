#include "game/services/ServicesTypes.h"

#include "engine/resources/Reflection.h"
#include "game/services/AdvertOverlay.h"
#include "game/services/NativeCallBack.h"

void RegisterServicesTypes() {
    Reflection::Register<NativeCallBack>("NativeCallBack");
    Reflection::Register<AdvertOverlay>("AdvertOverlay");
}
