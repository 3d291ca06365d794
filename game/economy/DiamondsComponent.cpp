/*
 * Shows the diamond balance and follows its changes. Start writes the current balance without
 * animation and begins listening for "UpdateDiamonds". From then on the counter relies on the
 * amounts carried by the event and does not ask for the balance again. OnDestroy ends the
 * listening.
 */
#include "game/economy/DiamondsComponent.h"

#include "engine/platform/Log.h"
#include "engine/resources/Reflection.h"
#include "game/economy/MireloShopComponent.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/DiamondsUpdate.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/gameplay/EconomyScreens.h"
#include "game/player/AppsMan.h"

#include <string>

void DiamondsComponent::Reflect(TypeInfo& t) {
    t.Field("lblDiamond", &DiamondsComponent::lblDiamond).Handler("OnDiamondsClicked", &DiamondsComponent::OnDiamondsClicked);
}

float DiamondsComponent::DurationFor(int delta) {
    if (delta < 4) return 0.3f;
    if (delta < 10) return 0.4f;
    return 0.8f;
}

void DiamondsComponent::Start() {
    if (Text* label = lblDiamond.Get()) {
        numberAnim = label->node()->AddComponent<NumberAnimation>();
        numberAnim->Init("", "");
        // 0 while another game of the family is selected: its balance is not ours to show.
        label->text = std::to_string(AppsMan::Instance()->GetDiamonds());
    } else {
        Log::Warning("DiamondsComponent: no lblDiamond on " + node()->Path());
    }
    // Registered even without a label; the handler then finds no numberAnim and does nothing.
    TTEventDispatcher::Instance()->AddEventListener("UpdateDiamonds", this, &DiamondsComponent::OnUpdateDiamonds);
}

void DiamondsComponent::OnDestroy() {
    // The dispatcher may already be gone when the scene is torn down, so it is asked for only
    // while it exists.
    if (TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance()->RemoveEventListener("UpdateDiamonds", this, &DiamondsComponent::OnUpdateDiamonds);
}

void DiamondsComponent::OnUpdateDiamonds(const TTEvent& e) {
    const auto* update = e.Data<DiamondsUpdate>();
    NumberAnimation* anim = numberAnim.Get();
    if (!update || !anim) return;
    anim->SetTime(DurationFor(update->delta));
    // The event carries the new balance, so the old one is worked out from the change: 120 with a
    // delta of 20 counts from 100 to 120 in 0.8 s, and 70 with a delta of -30 counts from 100 down
    // to 70 in 0.3 s.
    anim->PlayNumAnim(update->diamonds - update->delta, update->diamonds, nullptr);
}

void DiamondsComponent::OnDiamondsClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    MireloShopComponent::CreateAndPop(ShopType_Diamonds);
}
