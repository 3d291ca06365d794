/*
 * Writes event parameters as JSON text, logs the event at debug level and passes it to a static
 * Android call; the login event goes there directly, unlogged.
 */
#include "game/player/FlowAnalytics.h"

#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "game/services/AndroidUtils.h"

std::string FlowAnalytics::ParamsText(const EventParams& params) {
    Json object = Json::object();
    // A repeated key keeps its last value.
    for (const auto& [key, value] : params) object[key] = value;
    return ToJsonText(object);
}

void FlowAnalytics::TrackEvent(const std::string& name, const EventParams& params) {
    const std::string text = ParamsText(params);
    Log::Debug("trackEvent:" + name + ",param:" + text);
    AndroidUtils::Instance()->CallStatic("trackEvent", {name, text});
}

void FlowAnalytics::TrackLoginEvent() { AndroidUtils::Instance()->CallStatic("trackLogin"); }
