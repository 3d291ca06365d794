// Load time of big levels in the real game, headless: a level template of N shipped pieces is opened
// in the game scene (scene load, level build, first frame) and timed, then taken down (the scene
// destroyed), best of three each. Both times should grow with N, not with its square.
//   level_load [pieces...]      (default 2500 5000 10000 20000 40000)
#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Engine.h"
#include "game/boot/GameBoot.h"
#include "game/gameplay/GameMan.h"
#include "game/gameplay/MireloGameScene.h"
#include "tests/game/gameplay/BigLevel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {2500, 5000, 10000, 20000, 40000};

    const std::string data = std::filesystem::temp_directory_path() / ("mirelo-level-load-" + std::to_string(::getpid()));
    EngineOptions options;
    options.headless = true;
    options.dataDir = data;
    std::string error;
    if (!Engine::Boot(options, error) || !BootGame(GameOptions{"none"}, error)) {
        std::fprintf(stderr, "cannot boot: %s\n", error.c_str());
        return 1;
    }
    auto since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Seconds to load and to take down; a negative load when the scene did not load.
    auto loadAndTakeDown = [&](int pieces) {
        MireloGameScene::templateToLoad = BigLevel(pieces);
        GameMan::Instance()->RequestLevel(2);
        auto start = std::chrono::steady_clock::now();
        if (!SceneManager::LoadSceneNow("GameScene")) return std::pair{-1.0, 0.0};
        App::RunFrames(1);
        const double load = since(start);
        start = std::chrono::steady_clock::now();
        SceneManager::CreateEmptyScene("Empty");
        return std::pair{load, since(start)};
    };
    loadAndTakeDown(500);   // the piece prefabs and sprites into the cache
    std::printf("%8s %10s %16s %14s %16s\n", "pieces", "load s", "ms per 1,000", "take down s", "ms per 1,000");
    for (int pieces : sizes) {
        double load = 1e9, takeDown = 1e9;
        for (int run = 0; run < 3; ++run) {
            const auto [l, t] = loadAndTakeDown(pieces);
            if (l < 0) {
                std::fprintf(stderr, "the game scene did not load\n");
                return 1;
            }
            load = std::min(load, l);
            takeDown = std::min(takeDown, t);
        }
        std::printf("%8d %10.3f %16.1f %14.3f %16.1f\n", pieces, load, load * 1e6 / pieces, takeDown,
                    takeDown * 1e6 / pieces);
    }
    MireloGameScene::templateToLoad.reset();
    Engine::Shutdown();
    std::filesystem::remove_all(data);
    return 0;
}
