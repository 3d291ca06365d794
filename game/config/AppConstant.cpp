/*
 * Looks the deployment values up in Settings on every call, keeping no copy, and fixes the debug
 * switch's starting value at compile time.
 */
#include "game/config/AppConstant.h"

#include "engine/platform/Settings.h"

#ifdef MIRELO_DEBUG_BUILD
bool AppConstant::IsDebug = true;
#else
bool AppConstant::IsDebug = false;
#endif

std::string AppConstant::CrossUrl() { return Settings::Get("promotion_list_url"); }

std::string AppConstant::FeedBackEmail() { return Settings::Get("support_email"); }

std::string AppConstant::PackageName() { return Settings::Get("package_id"); }
