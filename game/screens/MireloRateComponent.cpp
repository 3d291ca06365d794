#include "game/screens/MireloRateComponent.h"

#include "engine/resources/Reflection.h"
#include "game/config/AppConstant.h"
#include "game/frame/AudioPlayer.h"
#include "game/player/PlayerMan.h"
#include "game/services/ShareManager.h"

void MireloRateComponent::Reflect(TypeInfo& t) {
    t.Handler("On5StarClicked", &MireloRateComponent::On5StarClicked)
        .Handler("CloseClicked", &MireloRateComponent::CloseClicked);
}

void MireloRateComponent::On5StarClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    ShareManager::Instance()->OpenMarket(AppConstant::PackageName());
    PlayerMan::Instance()->SetRated();
    Close();
}

void MireloRateComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}
