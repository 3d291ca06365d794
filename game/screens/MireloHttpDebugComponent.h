#pragma once
// The testers' server panel ("Prefabs/HttpDebugView"), reached from the level picker: a device
// log-in, a leaderboard update, the three boards and the player's own row, and a random new
// player. The replies only go to the log (the server client writes them).
#include "game/frame/PopupDialog.h"

#include <string>
#include <vector>

class TypeInfo;

class MireloHttpDebugComponent : public PopupDialog<MireloHttpDebugComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/HttpDebugView";
    static inline const std::vector<std::string> kCountries{"CF", "CI", "CK", "CD", "CC", "CA", "GN",
                                                           "GR", "UA", "TZ", "TW", "TT", "SV", "SX",
                                                           "SZ", "TC", "SB", "SC", "SD", "SG"};
    static void Reflect(TypeInfo& t);

    void OnLogin();
    void OnUpdate();
    void OnFetchWorld();
    void OnFetchCountry();
    void OnFetchCountryInner();
    void OnFetchMe();
    // A new test account: a fresh device id and a random country, logged in with 1 to 5 stars.
    void OnRamdom();
    void ConfirmClicked();
    void CloseClicked();
};
