#pragma once
// What the online flows open above them (the screens implement it, start-up registers it).
#include "game/online/FacebookManager.h"

#include <functional>
#include <optional>
#include <string>

class OnlineNotices {
public:
    virtual ~OnlineNotices() = default;
    // The one-button notice with a ready text; its button runs `onYes` (may be empty).
    virtual void ShowNotice(const std::string& text, std::function<void()> onYes) = 0;
};

class FbLoginPopup {
public:
    virtual ~FbLoginPopup() = default;
    // The pop-up asking the player to log in with the social network; `closed` gets the SDK's
    // answer, or absent when the player closed it without logging in.
    virtual void Pop(FacebookManager::LoginCallback closed) = 0;
};
