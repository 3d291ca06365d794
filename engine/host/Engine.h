#pragma once
// Wires the engine's modules into one running engine: data folder, log file, preference store,
// settings, localisation, resources, component types, and the input, physics, render and audio
// systems (null backends when headless). The game's main() and every game test boot through it.
#include <string>

struct EngineOptions {
    std::string dataDir;        // "" = $XDG_DATA_HOME/mirelo
    std::string resourceDir;    // "" = the installed resource folder
    bool headless = false;      // null render and audio backends, scripted input, fixed step
    bool software = false;      // software renderer instead of OpenGL
    int quality = 2;            // render quality 0 (low) … 2 (high)
    int width = 0, height = 0;  // window size; 0 = remembered or 540×960
    bool headlessDraws = false; // headless frames still build their geometry (benchmarks, tests)
    bool vsync = true;          // off: frames are not held to the display's rate (benchmarks)
    bool redrawUnchanged = false; // every frame drawn and presented, even one equal to the last (benchmarks)
};

class Engine {
public:
    // Returns false with a message naming what could not be started.
    static bool Boot(const EngineOptions& options, std::string& error);
    static bool IsBooted();
    static bool IsHeadless();
    // Runs frames until the game quits (or maxFrames ran). A windowed run draws only when
    // something is due and sleeps in between; a headless run steps 1/60 s frames back to back.
    static void Run(int maxFrames = -1);
    // Ends every scene and system; the engine can be booted again (tests do).
    static void Shutdown();
};
