/*
 * Carries one log-in attempt from the button press to the caller's callback. CreateAndPop stores
 * the callback, FBLoginClicked keeps whatever the SDK answers in bindFbResponse, and Close hands
 * that on. An empty answer leaves the pop-up open, so the player can try again or close it.
 */
#include "game/screens/FBLoginComponent.h"

#include "engine/resources/Reflection.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/Utils.h"

void FBLoginComponent::Reflect(TypeInfo& t) {
    t.Handler("FBLoginClicked", &FBLoginComponent::FBLoginClicked).Handler("CloseClicked", &FBLoginComponent::CloseClicked);
}

FBLoginComponent* FBLoginComponent::CreateAndPop(FacebookManager::LoginCallback callback) {
    return Pop([&](FBLoginComponent& dlg) { dlg.closeCallback = std::move(callback); });
}

void FBLoginComponent::FBLoginClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Utils::ShowLoading();
    // The SDK keeps this callback: an answer after the pop-up is gone (a scene change) only hides
    // the loading view.
    FacebookManager::Instance()->FBLogin([popup = Ref<FBLoginComponent>(this)](const std::optional<FBLoginResponse>& answer) {
        Utils::HideLoading();
        FBLoginComponent* self = popup.Get();
        if (!self) return;
        self->bindFbResponse = answer;
        if (answer) self->Close();
    });
}

void FBLoginComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

void FBLoginComponent::Close() {
    // The closure owns the callback and the answer, so it needs nothing from the pop-up, which is
    // already removed when it runs.
    PopupDialog::Close([callback = std::move(closeCallback), answer = bindFbResponse] {
        if (callback) callback(answer);
    });
}
