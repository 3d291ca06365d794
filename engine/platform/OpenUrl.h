#pragma once
// Opens an address with the desktop's handler (xdg-open), started directly without a shell so the
// address cannot smuggle in a command. Only http, https and mailto addresses are opened.
#include <functional>
#include <string>

// True when the handler was started (or the test hook accepted the address).
bool OpenUrl(const std::string& url);
// Whether OpenUrl would pass the address on at all.
bool IsOpenableUrl(const std::string& url);
// OpenUrl for web pages only (http and https): for addresses that come from outside, such as a store
// page in a downloaded list. Anything else is refused (logged) and false.
bool OpenWebUrl(const std::string& url);
// Tests: a hook that receives every accepted address instead of launching anything; empty restores.
void SetOpenUrlHook(std::function<bool(const std::string&)> hook);
