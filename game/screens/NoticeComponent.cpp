/*
 * Shows one dialog in two forms, a notice with a single button or a question with two. The static
 * creators fill it through InitWithYes or InitWithYesNo while it is being popped, which switch the
 * button groups and store the actions. Each button, and the back key, then ends in CloseThen with
 * one of the two stored actions.
 */
#include "game/screens/NoticeComponent.h"

#include "engine/platform/Localization.h"
#include "engine/resources/Reflection.h"
#include "game/frame/AudioPlayer.h"

namespace {
void SetText(const Ref<Text>& label, const std::string& value) {
    if (Text* t = label.Get()) t->text = value;
}
void SetActive(const Ref<Node>& node, bool active) {
    if (Node* n = node.Get()) n->SetActive(active);
}
}  // namespace

void NoticeComponent::Reflect(TypeInfo& t) {
    t.Field("ndYesNoParent", &NoticeComponent::ndYesNoParent)
        .Field("ndYesParent", &NoticeComponent::ndYesParent)
        .Field("lbYes", &NoticeComponent::lbYes)
        .Field("lbNo", &NoticeComponent::lbNo)
        .Field("lbOk", &NoticeComponent::lbOk)
        .Field("lbTitle", &NoticeComponent::lbTitle)
        .Field("lbInfo", &NoticeComponent::lbInfo)
        .Field("ndClose", &NoticeComponent::ndClose)
        .Handler("OkClicked", &NoticeComponent::OkClicked)
        .Handler("ConfirmClicked", &NoticeComponent::ConfirmClicked)
        .Handler("CancelClicked", &NoticeComponent::CancelClicked)
        .Handler("CloseClicked", &NoticeComponent::CloseClicked);
}

NoticeComponent* NoticeComponent::CreateAndPopYes(const std::string& info, Action okAction) {
    return CreateAndPopYes(info, std::move(okAction), Localization::Translate("ok_title"));
}

NoticeComponent* NoticeComponent::CreateAndPopYes(const std::string& info, Action okAction, const std::string& button) {
    // The lambda moves the action out of this call's argument, so it can run only once and only
    // before Pop returns.
    return Pop([&](NoticeComponent& dlg) { dlg.InitWithYes(info, std::move(okAction), button); });
}

NoticeComponent* NoticeComponent::CreateAndPopYesNo(const std::string& info, const std::string& yesInfo,
                                                    const std::string& cancelInfo, Action okAction, Action noAction) {
    return Pop([&](NoticeComponent& dlg) {
        dlg.InitWithYesNo(info, yesInfo, cancelInfo, std::move(okAction), std::move(noAction));
    });
}

NoticeComponent* NoticeComponent::CreateAndPopRetry(const std::string& info, Action retry) {
    // Confirm runs `retry`; Cancel has no action and just closes.
    return CreateAndPopYesNo(info, "Retry", Localization::Translate("cancel_title"), std::move(retry), nullptr);
}

// Leaves `noCallback` and `ndClose` alone: this form has no Cancel, and its close button stays as
// the view has it.
void NoticeComponent::InitWithYes(const std::string& info, Action okAction, const std::string& button) {
    SetActive(ndYesNoParent, false);
    SetActive(ndYesParent, true);
    SetText(lbInfo, info);
    SetText(lbOk, button);
    okCallback = std::move(okAction);
}

void NoticeComponent::InitWithYesNo(const std::string& info, const std::string& yesInfo, const std::string& cancelInfo,
                                    Action okAction, Action noAction) {
    // Which group is active is also how OnBackPressed tells a question from a notice, so the two
    // must be switched together.
    SetActive(ndYesNoParent, true);
    SetActive(ndYesParent, false);
    SetText(lbYes, yesInfo);
    SetText(lbNo, cancelInfo);
    SetText(lbInfo, info);
    okCallback = std::move(okAction);
    noCallback = std::move(noAction);
    // A question must be answered: no way out but the two buttons.
    SetActive(ndClose, false);
}

void NoticeComponent::OkClicked() { CloseThen(okCallback); }
void NoticeComponent::ConfirmClicked() { CloseThen(okCallback); }
// Closing a notice counts as OK: its action runs whichever way the player dismisses it.
void NoticeComponent::CloseClicked() { CloseThen(okCallback); }
void NoticeComponent::CancelClicked() { CloseThen(noCallback); }

// `action` is the stored member itself, taken by reference. It is moved into Close, so it does not
// depend on the dialog's members afterwards and the member is spent after one press.
void NoticeComponent::CloseThen(Action& action) {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close(std::move(action));   // the dialog is gone before the action runs
}

void NoticeComponent::OnBackPressed() {
    // Back answers a question with Cancel, never with the confirming action. If the two-button
    // group is missing or inactive, it counts as a notice and Back runs the OK action.
    const bool question = ndYesNoParent && ndYesNoParent->ActiveSelf();
    if (question) CancelClicked();
    else CloseClicked();
}
