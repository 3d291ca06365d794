/*
 * Turns a skin's colour texts into engine colours. Each getter parses on its first call and keeps
 * the result, so a text changed after that is not seen.
 */
#include "game/config/SkinConfig.h"

#include <algorithm>
#include <charconv>
#include <string_view>

Color SkinConfig::GetTailColor() {
    if (!initedTailColor) {
        tailColorInner = ParseColor(tailColor);
        initedTailColor = true;
    }
    return tailColorInner;
}

Color SkinConfig::GetColor() {
    if (!initedColor) {
        colorInner = ParseColor(color);
        initedColor = true;
    }
    return colorInner;
}

Color SkinConfig::ParseColor(const std::string& text) {
    int parts[3] = {0, 0, 0};
    std::string_view rest = text;
    for (int& part : parts) {
        const size_t hash = rest.find('#');
        const std::string_view piece = rest.substr(0, hash);
        int value = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The number must fill the whole piece: "300" becomes 255, while "12x", " 12" or a value
        // too large for int leaves the part at 0.
        if (ec == std::errc() && end == piece.data() + piece.size()) part = std::clamp(value, 0, 255);
        if (hash == std::string_view::npos) break;
        rest.remove_prefix(hash + 1);
    }
    return {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, 1.0f};
}
