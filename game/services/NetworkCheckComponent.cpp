/*
 * The button handler, reached by name through reflection, and the polled Update both end in
 * Close(), and any non-zero reachability value counts as connected.
 */
#include "game/services/NetworkCheckComponent.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/resources/Reflection.h"
#include "game/frame/AudioPlayer.h"

void NetworkCheckComponent::Reflect(TypeInfo& t) { t.Handler("CloseClicked", &NetworkCheckComponent::CloseClicked); }

void NetworkCheckComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

void NetworkCheckComponent::Update() {
    if (DeviceInfo::NetworkReachability() != 0) Close();
}
