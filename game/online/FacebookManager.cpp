/*
 * Sends log-in and share requests to the native side and turns its JSON answers into callback
 * calls. SingletonInit routes the two answers to their handlers, so it has to run before an answer
 * can arrive.
 */
#include "game/online/FacebookManager.h"

#include "engine/platform/Log.h"
#include "game/bridge/AndroidUtils.h"
#include "game/bridge/NativeCallBack.h"
#include "game/services/AdsManager.h"

namespace {
// An absent result means unreadable text, which callers can tell from a parsed answer whose
// success is false.
template <class T>
std::optional<T> ReadAnswer(const std::string& text, std::string_view source) {
    T answer;
    // The text may hold the access token: only its name is logged.
    if (FromJsonText(text, answer, nullptr, source)) return answer;
    Log::Warning(std::string(source) + " is not valid JSON");
    return std::nullopt;
}
}  // namespace

void FacebookManager::SingletonInit() {
    NativeCallBack::Route("onFacebookLoginResponse", this, &FacebookManager::OnFBLoginResponse);
    NativeCallBack::Route("onFacebookShareResponse", this, &FacebookManager::OnFBShareResponse);
}

void FacebookManager::FBLogin(LoginCallback fbLogin) {
    // Stored before the native call, so the answer finds it; a second log-in replaces a callback
    // still waiting.
    fbLoginCallback = std::move(fbLogin);
    AdsManager::Instance()->DisableInterstitialWithTime(10);
    AndroidUtils::Instance()->CallStatic("facebookLogin");
}

void FacebookManager::Share(const std::string& url, const std::string& image, const std::string& message,
                            ShareCallback callback) {
    fbShareCallback = std::move(callback);
    AndroidUtils::Instance()->CallStatic("facebookShare", {url, image, message});
}

void FacebookManager::OnFBLoginResponse(const std::string& loginResponse) {
    const auto answer = ReadAnswer<FBLoginResponse>(loginResponse, "social log-in answer");
    // A copy: the callback may start another log-in while it runs.
    if (auto callback = fbLoginCallback) callback(answer);
}

void FacebookManager::OnFBShareResponse(const std::string& shareResponse) {
    const auto answer = ReadAnswer<FBShareResponse>(shareResponse, "social share answer");
    // Copied for the same reason as in the log-in handler: the callback may call Share and replace
    // the stored one.
    if (auto callback = fbShareCallback) callback(answer);
}
