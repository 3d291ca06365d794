/*
 * Handles the two buttons of the rating dialog; only the five-star press records the player as
 * rated.
 */
#include "game/screens/MireloRateComponent.h"

#include "engine/platform/Localization.h"
#include "engine/resources/Reflection.h"
#include "game/config/AppConstant.h"
#include "game/frame/AudioPlayer.h"
#include "game/player/PlayerMan.h"
#include "game/screens/NoticeComponent.h"
#include "game/services/ShareManager.h"

void MireloRateComponent::Reflect(TypeInfo& t) {
    t.Handler("On5StarClicked", &MireloRateComponent::On5StarClicked)
        .Handler("CloseClicked", &MireloRateComponent::CloseClicked);
}

// SetRated comes before the branch, so both outcomes count as rated. The press itself is what
// counts: nothing here learns whether a rating was left in the store.
void MireloRateComponent::On5StarClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    const std::string package = AppConstant::PackageName();
    PlayerMan::Instance()->SetRated();
    if (!package.empty()) {
        ShareManager::Instance()->OpenMarket(package);
        Close();
        return;
    }
    // No store page in this build (a desktop copy): the rating is taken, with a thank-you.
    Close([] { NoticeComponent::CreateAndPopYes(Localization::Translate("rate_thanks"), nullptr); });
}

void MireloRateComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}
