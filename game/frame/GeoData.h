#pragma once
// The answer of the public address-to-country look-up ({"status":"success","country":"Germany",
// "countryCode":"DE",...}). Keys are matched without regard to case; a Status of "success" marks a
// usable answer.
#include <string>
#include <string_view>

struct GeoData {
    std::string Status;
    std::string Country;
    std::string CountryCode;
    std::string IpAddress;

    bool IsSuccess() const { return Status == "success"; }

    // False when the text is not a JSON object; fields it lacks (or that are not text) stay "".
    static bool Parse(std::string_view text, GeoData& out);
};
