#pragma once
// The message dialog ("Prefabs/NoticeView"): a text with one OK button, or with two buttons.
// Every button closes the dialog first and only then runs its action; closing a one-button notice
// by its close button counts as OK.
//
//   NoticeComponent::CreateAndPopYes("save success", nullptr);
//   NoticeComponent::CreateAndPopYesNo("清空当前砖块，确认？", "Yes", "No", [] { Clear(); }, nullptr);
#include "engine/render/Text.h"
#include "game/frame/PopupDialog.h"

#include <functional>
#include <string>

class TypeInfo;

class NoticeComponent : public PopupDialog<NoticeComponent> {
public:
    using Action = std::function<void()>;
    static constexpr const char* kViewPath = "Prefabs/NoticeView";
    static void Reflect(TypeInfo& t);

    Ref<Node> ndYesNoParent;   // the two-button group
    Ref<Node> ndYesParent;     // the one-button group
    Ref<Text> lbYes;
    Ref<Text> lbNo;
    Ref<Text> lbOk;
    Ref<Text> lbTitle;         // left as the view has it
    Ref<Text> lbInfo;
    Ref<Node> ndClose;
    Action okCallback;
    Action noCallback;

    // One button captioned with the translation of "ok_title" (or `button`). Null (logged) when the
    // view cannot be made.
    static NoticeComponent* CreateAndPopYes(const std::string& info, Action okAction);
    static NoticeComponent* CreateAndPopYes(const std::string& info, Action okAction, const std::string& button);
    static NoticeComponent* CreateAndPopYesNo(const std::string& info, const std::string& yesInfo,
                                              const std::string& cancelInfo, Action okAction, Action noAction);
    // What an online screen tells when its request did not come back: "Retry" asks again,
    // "Cancel" leaves the screen as it is.
    static NoticeComponent* CreateAndPopRetry(const std::string& info, Action retry);
    static inline const std::string kNoNetwork = "No network connection.\nConnect to the internet and try again.";
    static inline const std::string kConnectionError = "Connection Error, Please Try Again!";

    void InitWithYes(const std::string& info, Action okAction, const std::string& button);
    void InitWithYesNo(const std::string& info, const std::string& yesInfo, const std::string& cancelInfo,
                       Action okAction, Action noAction);

    void OkClicked();
    void ConfirmClicked();
    void CancelClicked();
    void CloseClicked();
    // Back cancels a question and acknowledges a message.
    void OnBackPressed() override;

private:
    void CloseThen(Action& action);
};
