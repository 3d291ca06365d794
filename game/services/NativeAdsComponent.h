#pragma once
// Keeps the native advert "ads" in step with the dialog stack: shown while no dialog is open,
// removed while one is.
#include "engine/core/Component.h"

class TypeInfo;

class NativeAdsComponent : public Component {
public:
    static constexpr const char* kPlacement = "ads";

    float offsetY = 0;
    int popedCount = 0;   // dialogs opened since this view started, less those closed

    static void Reflect(TypeInfo& t);

    void OnDialogPoped();
    void OnDialogClosed();

protected:
    void Start() override;
    void OnDestroy() override;
};
