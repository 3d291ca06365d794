#pragma once
// The share sheet, a new e-mail and the game's store page, through the SDK.
#include "engine/core/SceneSingleton.h"

#include <string>

class ShareManager : public SceneSingleton<ShareManager> {
public:
    void Share(const std::string& fileName, const std::string& message);
    void SendEmail(const std::string& address, const std::string& title, const std::string& body);
    // packageName is the game's package id (a setting).
    void OpenMarket(const std::string& packageName);
};
