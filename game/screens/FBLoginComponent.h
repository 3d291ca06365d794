#pragma once
// The pop-up asking the player to log in with the social network ("Prefabs/FbView"). Its log-in
// button asks the SDK; an answer closes it. Closing hands the last answer to the caller, absent
// when the player closed it without one.
//
//   FBLoginComponent::CreateAndPop([](const std::optional<FBLoginResponse>& answer) { ... });
#include "game/frame/PopupDialog.h"
#include "game/online/FacebookManager.h"

#include <optional>

class TypeInfo;

class FBLoginComponent : public PopupDialog<FBLoginComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/FbView";
    static void Reflect(TypeInfo& t);

    FacebookManager::LoginCallback closeCallback;
    std::optional<FBLoginResponse> bindFbResponse;   // the last answer

    // Null (logged) when the view cannot be made.
    static FBLoginComponent* CreateAndPop(FacebookManager::LoginCallback callback);

    void FBLoginClicked();
    void CloseClicked();
    // Removes the pop-up, then calls back with the last answer.
    void Close();
};
