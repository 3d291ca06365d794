#pragma once
// Analytics events and user properties, sent to the native SDK:
//
//   AnalyseManager::Instance()->TrackEvent("WatchISRate", {{"result", "win"}});   // {"result":"win"}
//   AnalyseManager::Instance()->TrackEvent("CrossShowed");                          // {}
//   AnalyseManager::Instance()->SetTrackValue("Scene", "GameScene12");
#include "engine/core/SceneSingleton.h"

#include <string>
#include <utility>
#include <vector>

// Event parameters in the order they are written; a repeated key keeps its first place and the
// last value.
using TrackParams = std::vector<std::pair<std::string, std::string>>;

class AnalyseManager : public SceneSingleton<AnalyseManager> {
public:
    // Logs "trackEvent:" + name + ",param:" + the parameters as a JSON object, then sends both.
    // The name goes out unchanged; ignorePrefix is kept for callers and changes nothing.
    void TrackEvent(const std::string& name, const TrackParams& obj, bool ignorePrefix = false);
    // The same with no parameters: sent as "{}".
    void TrackEvent(const std::string& name, bool ignorePrefix = false);
    void TrackLoginEvent();
    void SetTrackValue(const std::string& key, const std::string& value);

    // The parameters as compact JSON object text, keys in order ("{}" when there are none).
    static std::string ParamsText(const TrackParams& obj);
};
