#include "engine/platform/Json.h"

#include <vector>

// One pass over the text, no recursion: nesting depth and keys per object. Malformed text is left to
// the parser; this only has to be right for text the parser would accept.
std::string JsonLimitError(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return "the text is " + std::to_string(text.size()) + " bytes, over the limit of " +
               std::to_string(limits.maxBytes);
    // Keys so far in each open container; arrays hold no keys and are marked by SIZE_MAX.
    constexpr std::size_t kArray = SIZE_MAX;
    std::vector<std::size_t> open;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '{':
            case '[':
                if (open.size() >= limits.maxDepth)
                    return "nesting deeper than the limit of " + std::to_string(limits.maxDepth) +
                           " levels at byte " + std::to_string(i);
                open.push_back(c == '{' ? 0 : kArray);
                break;
            case '}':
            case ']':
                if (!open.empty()) open.pop_back();
                break;
            case ':':
                if (!open.empty() && open.back() != kArray && ++open.back() > limits.maxKeys)
                    return "an object with more than the limit of " + std::to_string(limits.maxKeys) +
                           " keys at byte " + std::to_string(i);
                break;
            default: break;
        }
    }
    return {};
}

bool ParseJson(std::string_view text, Json& out, std::string* error, std::string_view source,
               const JsonLimits& limits) {
    auto fail = [&](const std::string& why) {
        if (error) *error = source.empty() ? why : std::string(source) + ": " + why;
        return false;
    };
    if (std::string why = JsonLimitError(text, limits); !why.empty()) return fail(why);
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

std::string DumpJson(const Json& json, int indent) {
    try {
        return json.dump(indent, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception&) {
        return "null";
    }
}
