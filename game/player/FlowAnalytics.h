#pragma once
// The one place the player record, the game flow and the game registry send analytics from.
// It does what AnalyseManager.TrackEvent does (a debug line "trackEvent:" + name + ",param:" + the
// parameters as a JSON object, then the SDK's "trackEvent"); once AnalyseManager exists this
// forwards to it and nothing else changes.
#include <string>
#include <utility>
#include <vector>

// Parameters in the order they are written: {{"id", "5"}} -> {"id":"5"}.
using EventParams = std::vector<std::pair<std::string, std::string>>;

class FlowAnalytics {
public:
    static void TrackEvent(const std::string& name, const EventParams& params = {});
    // The SDK's login event, sent once when the game registry starts.
    static void TrackLoginEvent();
    // The parameters as a compact JSON object text, keys in order ("{}" when empty).
    static std::string ParamsText(const EventParams& params);
};
