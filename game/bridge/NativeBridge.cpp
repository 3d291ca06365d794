/*
 * Reads one argument of a bridge call as text or number, whichever of the two the variant holds.
 */
#include "game/bridge/NativeBridge.h"

#include <charconv>

std::string NativeBridge::ArgText(const BridgeArgs& args, size_t index) {
    if (index >= args.size()) return "";
    if (const auto* text = std::get_if<std::string>(&args[index])) return *text;
    return std::to_string(std::get<int>(args[index]));
}

int NativeBridge::ArgInt(const BridgeArgs& args, size_t index) {
    if (index >= args.size()) return 0;
    if (const auto* number = std::get_if<int>(&args[index])) return *number;
    const std::string& text = std::get<std::string>(args[index]);
    int value = 0;
    // The result is ignored: "12ab" gives 12, while "B" or an overflowing number leaves value at
    // 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
