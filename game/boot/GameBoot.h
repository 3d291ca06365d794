#pragma once
// Everything the game adds to a booted engine: its component types, the native bridge in use,
// and its replay-driver steps and dump fields. main() and the game's behaviour tests call it.
#include <string>

struct GameOptions {
    std::string bridge = "desktop";   // desktop | none | scripted
};

// False (with a message) when the bridge name is unknown.
bool BootGame(const GameOptions& options, std::string& error);

// The first scene of the game.
inline constexpr const char* kFirstScene = "Launch";
