/*
 * Each method hands its strings unchanged to a static SDK method through AndroidUtils, in the
 * order given here, and reports no result to the caller.
 */
#include "game/services/ShareManager.h"

#include "game/bridge/AndroidUtils.h"

void ShareManager::Share(const std::string& fileName, const std::string& message) {
    AndroidUtils::Instance()->CallStatic("systemShare", {fileName, message});
}

void ShareManager::SendEmail(const std::string& address, const std::string& title, const std::string& body) {
    AndroidUtils::Instance()->CallStatic("sendEmail", {address, title, body});
}

void ShareManager::OpenMarket(const std::string& packageName) {
    AndroidUtils::Instance()->CallStatic("openApplicationMarket", {packageName});
}
