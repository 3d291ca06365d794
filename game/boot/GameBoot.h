#pragma once
// Everything the game adds to a booted engine: its component types, the native bridge in use,
// and its replay-driver steps and dump fields. main() and the game's behaviour tests call it.
#include <string>

struct GameOptions {
    // desktop | none | scripted | jni; "" = the build's own: desktop, or jni in the phone's build.
    std::string bridge;
};

// False (with a message) when the bridge name is unknown or the bridge cannot start.
bool BootGame(const GameOptions& options, std::string& error);

// The first scene of the game.
inline constexpr const char* kFirstScene = "Launch";
