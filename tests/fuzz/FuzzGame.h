#pragma once
// The real game, headless, for the fuzz targets that need it: booted once on a fresh data folder with
// the shipped resources and the scripted bridge, the game scene loaded.
#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Engine.h"
#include "engine/platform/Log.h"
#include "game/boot/GameBoot.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline void BootFuzzGame() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto data = std::filesystem::temp_directory_path() / ("mirelo-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    EngineOptions options;
    options.headless = true;
    options.dataDir = data.string();
    options.resourceDir = MIRELO_RESOURCE_DIR;
    std::string error;
    GameOptions game;
    game.bridge = "scripted";
    if (!Engine::Boot(options, error) || !BootGame(game, error)) {
        Log::Error("fuzz: cannot boot the game: " + error);
        std::abort();
    }
    Log::SetStderrLevel(LogLevel::Error);
    SceneManager::LoadSceneNow("GameScene");
    App::RunFrames(2);
    // Shut down before the engine's own statics go, as the game does (registered last, so it runs
    // before the statics made during the boot and the first frames are destroyed).
    std::atexit([] { Engine::Shutdown(); });
}
