/*
 * Turns the look-up service's JSON text into a GeoData by lower-casing each key and copying the
 * four known text fields.
 */
#include "game/frame/GeoData.h"

#include "engine/platform/Json.h"

#include <algorithm>
#include <cctype>

namespace {

// tolower is undefined for negative values, hence the unsigned char.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool GeoData::Parse(std::string_view text, GeoData& out) {
    Json json;
    if (!ParseJson(text, json, nullptr) || !json.is_object()) return false;
    // Filled from blank, so a successful parse leaves nothing of out's earlier contents.
    GeoData read;
    for (auto it = json.begin(); it != json.end(); ++it) {
        // get_ref below throws on a value that isn't a string.
        if (!it.value().is_string()) continue;
        const std::string key = Lower(it.key());
        const std::string& value = it.value().get_ref<const std::string&>();
        if (key == "status") read.Status = value;
        else if (key == "country") read.Country = value;
        else if (key == "countrycode") read.CountryCode = value;
        else if (key == "ipaddress") read.IpAddress = value;
    }
    out = std::move(read);
    return true;
}
