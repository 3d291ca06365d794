/*
 * Ties the native advert to the dialogs on screen. It requests the advert at start and calls for
 * its removal whenever a dialog opens, then requests it again when the count of open dialogs is
 * back to zero.
 */
#include "game/services/NativeAdsComponent.h"

#include "engine/resources/Reflection.h"
#include "game/config/AppConstant.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/services/AdsManager.h"

void NativeAdsComponent::Reflect(TypeInfo& t) { t.Field("offsetY", &NativeAdsComponent::offsetY); }

void NativeAdsComponent::Start() {
    TTEventDispatcher::Instance()->AddEventListener(AppConstant::DialogPoped, this, &NativeAdsComponent::OnDialogPoped);
    TTEventDispatcher::Instance()->AddEventListener(AppConstant::DialogClosed, this, &NativeAdsComponent::OnDialogClosed);
    AdsManager::Instance()->ShowNativeAd(kPlacement, 0, offsetY);
}

void NativeAdsComponent::OnDialogPoped() {
    // A count rather than a flag, because dialogs can overlap: after two opens, the first close
    // leaves 1 and requests nothing, the second reaches 0 and does.
    ++popedCount;
    AdsManager::Instance()->RemoveNativeAd(kPlacement);
}

void NativeAdsComponent::OnDialogClosed() {
    --popedCount;
    if (popedCount <= 0) AdsManager::Instance()->ShowNativeAd(kPlacement, 0, offsetY);
}

void NativeAdsComponent::OnDestroy() {
    // Both listeners were registered with this component as target, so they are removed before it
    // goes away.
    TTEventDispatcher::Instance()->RemoveEventListener(AppConstant::DialogPoped, this, &NativeAdsComponent::OnDialogPoped);
    TTEventDispatcher::Instance()->RemoveEventListener(AppConstant::DialogClosed, this, &NativeAdsComponent::OnDialogClosed);
    AdsManager::Instance()->RemoveNativeAd(kPlacement);
}
