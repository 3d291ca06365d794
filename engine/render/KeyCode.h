#pragma once
// The keys the game and the UI read.
#include <string_view>
#include <utility>

enum class KeyCode { None, Escape, Back, F11, Return, Backspace, Delete, Left, Right, Home, End, Tab, Space, Up, Down,
                     LeftControl, RightControl, R, T, Z };

// The key of a name as scripts write it ("Escape", "Back", "Return", ...); None for another name.
inline KeyCode KeyCodeNamed(std::string_view name) {
    constexpr std::pair<std::string_view, KeyCode> names[] = {
        {"Escape", KeyCode::Escape}, {"Back", KeyCode::Back},   {"F11", KeyCode::F11},
        {"Return", KeyCode::Return}, {"Backspace", KeyCode::Backspace}, {"Delete", KeyCode::Delete},
        {"Left", KeyCode::Left},     {"Right", KeyCode::Right}, {"Home", KeyCode::Home},
        {"End", KeyCode::End},       {"Tab", KeyCode::Tab},     {"Space", KeyCode::Space},
        {"Up", KeyCode::Up},         {"Down", KeyCode::Down},   {"Ctrl", KeyCode::LeftControl},
        {"R", KeyCode::R},           {"T", KeyCode::T},         {"Z", KeyCode::Z}};
    for (const auto& [n, key] : names)
        if (n == name) return key;
    return KeyCode::None;
}
