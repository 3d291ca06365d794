#pragma once
// The places in the game flow where an interstitial advert may come, each paced on its own.
#include <string>

enum AdsPlace : int {
    AdsPlace_Pass = 1,
    AdsPlace_Home = 2,
    AdsPlace_BackGround = 3,
    AdsPlace_Refresh = 4,
};

// The member's own name ("Pass"), as the advert log lines write it; the number for any other value.
inline std::string AdsPlaceMemberName(AdsPlace place) {
    switch (place) {
        case AdsPlace_Pass: return "Pass";
        case AdsPlace_Home: return "Home";
        case AdsPlace_BackGround: return "BackGround";
        case AdsPlace_Refresh: return "Refresh";
    }
    return std::to_string(static_cast<int>(place));
}
