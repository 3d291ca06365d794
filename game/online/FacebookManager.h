#pragma once
// The social-network log-in and share of the native SDK: each call keeps its one pending callback
// and the SDK's answer ("onFacebookLoginResponse" / "onFacebookShareResponse") is handed to it.
//
//   FacebookManager::Instance()->FBLogin([](const std::optional<FBLoginResponse>& r) { ... });
#include "engine/core/SceneSingleton.h"
#include "engine/platform/Json.h"

#include <functional>
#include <optional>
#include <string>

struct FBLoginResponse {
    bool success = false;
    std::string errorMsg;
    std::string id;      // the social-network user id
    std::string token;   // the access token: a secret, never logged
    std::string email;
    std::string name;
};
MIRELO_JSON_RECORD(FBLoginResponse, success, errorMsg, id, token, email, name)

struct FBShareResponse {
    bool success = false;
    std::string message;
};
MIRELO_JSON_RECORD(FBShareResponse, success, message)

class FacebookManager : public SceneSingleton<FacebookManager> {
public:
    // An answer that is not valid JSON comes as absent.
    using LoginCallback = std::function<void(const std::optional<FBLoginResponse>&)>;
    using ShareCallback = std::function<void(const std::optional<FBShareResponse>&)>;

    LoginCallback fbLoginCallback;
    ShareCallback fbShareCallback;

    void SingletonInit() override;

    // Interstitials stay away for 10 s: the SDK's log-in screen takes the player out of the game.
    void FBLogin(LoginCallback fbLogin);
    void Share(const std::string& url, const std::string& image, const std::string& message, ShareCallback callback);

    // The SDK's answers (JSON text). The kept callback stays: a late second answer reaches it too.
    void OnFBLoginResponse(const std::string& loginResponse);
    void OnFBShareResponse(const std::string& shareResponse);
};
