/*
 * Writes event parameters as JSON text and hands events, log-ins and user values to static methods
 * on the Android side. Both TrackEvent forms end in the same one, so the logged text is the text
 * sent.
 */
#include "game/services/AnalyseManager.h"

#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "game/bridge/AndroidUtils.h"

std::string AnalyseManager::ParamsText(const TrackParams& obj) {
    Json object = Json::object();
    // Values stay strings, so a number is written in quotes.
    for (const auto& [key, value] : obj) object[key] = value;
    return ToJsonText(object);
}

void AnalyseManager::TrackEvent(const std::string& name, const TrackParams& obj, bool /*ignorePrefix*/) {
    const std::string text = ParamsText(obj);
    Log::Debug("trackEvent:" + name + ",param:" + text);
    AndroidUtils::Instance()->CallStatic("trackEvent", {name, text});
}

// The explicit TrackParams{} selects the other overload; without it this one would call itself.
void AnalyseManager::TrackEvent(const std::string& name, bool ignorePrefix) { TrackEvent(name, TrackParams{}, ignorePrefix); }

void AnalyseManager::TrackLoginEvent() { AndroidUtils::Instance()->CallStatic("trackLogin"); }

void AnalyseManager::SetTrackValue(const std::string& key, const std::string& value) {
    AndroidUtils::Instance()->CallStatic("setTrackValue", {key, value});
}
