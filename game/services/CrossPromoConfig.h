#pragma once
// The promotion list as the web host serves it, and the copy the device keeps of it.
#include "engine/platform/Json.h"

#include <string>
#include <vector>

// A promoted game as served: "google" is its store address; "ios" and "weight" are not used.
struct CrossItem {
    std::string name;
    std::string google;
    std::string ios;
    std::string imageUrl;   // its animated GIF picture
    double weight = 0;
};
MIRELO_JSON_RECORD(CrossItem, name, google, ios, imageUrl, weight)

struct CrossServerCfg {
    bool open = false;
    int level = 0;                   // the player's level from which the element shows
    std::vector<CrossItem> apps;     // in download order
    std::vector<std::string> urls;   // share pages
};
MIRELO_JSON_RECORD(CrossServerCfg, open, level, apps, urls)

struct CrossLocalItem {
    bool loaded = false;   // its picture is on the device
    std::string url;       // the store address
    std::string imageUrl;
    std::string name;
    // The data folder + "/" + the MD5 of imageUrl.
    std::string GetGifPath() const;
};
MIRELO_JSON_RECORD(CrossLocalItem, loaded, url, imageUrl, name)

struct CrossLocalCfg {
    bool open = false;
    int level = 0;
    std::vector<CrossLocalItem> items;
    std::vector<std::string> urls;
};
MIRELO_JSON_RECORD(CrossLocalCfg, open, level, items, urls)
