// mirelo: the game. Without options it opens the window and starts at the first scene.
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Engine.h"
#include "engine/host/ReplayDriver.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "game/boot/GameBoot.h"
#include "game/boot/GamePrepare.h"
#include "game/boot/LoadingScene.h"
#include "game/boot/LogicMan.h"
#include "game/gameplay/GameMan.h"
#include "game/gameplay/LevelValidator.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include <unistd.h>

#ifdef __ANDROID__
#include <SDL.h>   // SDL's activity calls SDL_main
#endif

namespace {
const char* kUsage =
    "Usage: mirelo [options]\n"
    "\n"
    "Plays Mirelo in a window. Options:\n"
    "  --data-dir DIR       keep the player's data in DIR (default $XDG_DATA_HOME/mirelo;\n"
    "                       --replay and --validate-levels start on a fresh folder of their own)\n"
    "  --headless           run without a window or sound (fixed 1/60 s frames)\n"
    "  --software           draw with the software renderer instead of OpenGL\n"
    "  --quality N          render quality 0 (low) to 2 (high)\n"
    "  --size WxH           window size in pixels (default 540x960, remembered)\n"
    "  --scene NAME         open the scene NAME directly (e.g. Gallery, EditorScene)\n"
    "  --level N            open the game scene at level N\n"
    "  --frames N           stop after N frames\n"
    "  --screenshot FILE    after the frames, save the window as a PNG picture\n"
    "  --stamp-first-frame  print \"first frame: NS\" (the monotonic clock in nanoseconds)\n"
    "                       once the first frame is on screen (start-up benchmarks)\n"
    "  --replay SCRIPT      play a JSON-lines script headless and print its dumps\n"
    "  --validate-levels    play every level's solution lines headless and report\n"
#ifdef MIRELO_ANDROID
    "  --bridge jni         the phone's SDK over JNI (the only bridge of this build)\n"
#else
    "  --bridge KIND        the phone SDK stand-in: desktop (default), none, scripted\n"
    "                       (the default with --replay and --validate-levels), or jni:\n"
    "                       the SDK's Java class in a Java VM (jni_classpath, jni_sdk)\n"
#endif
    "  --version            print the version\n"
    "  --help               show this text\n"
    "\n"
    "MIRELO_RESOURCES=DIR runs on another resource folder (development).\n";

// Everything the command line can set. The defaults carry meaning: frames -1 sets no limit, level
// 0 means that no level was asked for, and an empty scene means the first scene.
struct Options {
    EngineOptions engine;
    GameOptions game;
    bool bridgeGiven = false;
    bool validateLevels = false;
    bool stampFirstFrame = false;
    std::string scene;
    std::string screenshot;
    std::string replay;
    int frames = -1;
    int level = 0;
};

// Reads a whole number from 0 to 1000000000. Text left after the digits fails, so "12x" is
// refused, and a number too big for long is caught by the upper limit. On failure `out` keeps its
// old value.
bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end || v < 0 || v > 1000000000) return false;
    out = static_cast<int>(v);
    return true;
}

// Returns false with `error` set at the first bad option. --help and --version return at once and
// leave later arguments unread, so "--help --bogus" prints the help while "--bogus --help" is an
// error.
bool Parse(int argc, char** argv, Options& o, std::string& error, bool& help, bool& version) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like and moves `i` past it, so "--scene
        // --headless" asks for a scene named "--headless".
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) { error = a + " needs a value"; return false; }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") { help = true; return true; }
        else if (a == "--version") { version = true; return true; }
        else if (a == "--headless") o.engine.headless = true;
        else if (a == "--software") o.engine.software = true;
        else if (a == "--data-dir") { if (!value(v)) return false; o.engine.dataDir = v; }
        else if (a == "--scene") { if (!value(v)) return false; o.scene = v; }
        else if (a == "--screenshot") { if (!value(v)) return false; o.screenshot = v; }
        else if (a == "--replay") { if (!value(v)) return false; o.replay = v; o.engine.headless = true; }
        else if (a == "--bridge") { if (!value(v)) return false; o.game.bridge = v; o.bridgeGiven = true; }
        else if (a == "--validate-levels") { o.validateLevels = true; o.engine.headless = true; }
        else if (a == "--stamp-first-frame") o.stampFirstFrame = true;
        else if (a == "--level") {
            if (!value(v) || !ParseInt(v, o.level) || o.level < 1) { error = "--level needs a level number"; return false; }
            // A scene named with --scene wins over this default in either order: one given earlier
            // is not empty here, and one given later overwrites it.
            if (o.scene.empty()) o.scene = "GameScene";
        } else if (a == "--frames") {
            if (!value(v) || !ParseInt(v, o.frames)) { error = "--frames needs a whole number"; return false; }
        } else if (a == "--quality") {
            // ParseInt has already refused negative numbers, so only the upper end is left to
            // test.
            if (!value(v) || !ParseInt(v, o.engine.quality) || o.engine.quality > 2) { error = "--quality needs 0, 1 or 2"; return false; }
        } else if (a == "--size") {
            if (!value(v) || std::sscanf(v, "%dx%d", &o.engine.width, &o.engine.height) != 2 || o.engine.width < 90 ||
                o.engine.height < 160) { error = "--size needs WxH, e.g. 540x960"; return false; }
        } else { error = "unknown option " + a; return false; }
    }
#ifndef MIRELO_ANDROID
    // Decided after the loop so that the order of options does not matter: "--bridge none --replay
    // FILE" and the reverse both keep the bridge that was asked for.
    if ((!o.replay.empty() || o.validateLevels) && !o.bridgeGiven) o.game.bridge = "scripted";
#endif
    return true;
}

// A replay or a validation plays from a new player and books wins: never on the player's own record.
// A fresh folder under the system's temporary one, removed when the run ends.
class ScratchDataFolder {
public:
    bool Make(std::string& error) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "mirelo-run-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in the string's own buffer, then
        // creates the folder. `path` is set only after that succeeds, so the destructor has
        // nothing to delete after a failure.
        if (ec || !mkdtemp(pattern.data())) {
            error = "cannot make a scratch data folder";
            return false;
        }
        path = pattern;
        return true;
    }
    // The error_code overload keeps remove_all from throwing out of a destructor; a folder that
    // cannot be removed is left behind silently.
    ~ScratchDataFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};
}  // namespace

// Parses the options, boots the engine, adds the game to it, then validates levels or opens a
// scene and runs it. The exit code is 2 for bad options or a failed BootGame, 1 for other start-up
// failures, a failed validation or an unwritten screenshot, and otherwise the replay's result or
// 0. Once Engine::Boot has succeeded, every way out must pass through Engine::Shutdown.
int main(int argc, char** argv) {
    Options options;
    std::string error;
    bool help = false, version = false;
    if (!Parse(argc, argv, options, error, help, version)) {
        std::cerr << "mirelo: " << error << "\n\n" << kUsage;
        return 2;
    }
    if (help) {
        std::cout << kUsage;
        return 0;
    }
    if (version) {
        std::cout << "mirelo " << MIRELO_VERSION << "\n";
        return 0;
    }
#ifdef __ANDROID__
    // The app's internal storage keeps the player's data; the activity unpacks the resources
    // (packed as assets) into it before the game starts.
    if (options.engine.dataDir.empty())
        if (const char* internal = SDL_AndroidGetInternalStoragePath()) options.engine.dataDir = internal;
    if (options.engine.resourceDir.empty()) options.engine.resourceDir = options.engine.dataDir + "/resources";
#endif
    // Declared before the engine boots, so it is destroyed when main returns, after
    // Engine::Shutdown has finished with the folder. A folder given with --data-dir is used as it
    // is and not removed.
    ScratchDataFolder scratch;
    if ((!options.replay.empty() || options.validateLevels) && options.engine.dataDir.empty()) {
        if (!scratch.Make(error)) {
            std::cerr << "mirelo: " << error << "\n";
            return 1;
        }
        options.engine.dataDir = scratch.path;
    }
    if (!Engine::Boot(options.engine, error)) {
        std::cerr << "mirelo: " << error << "\n";
        return 1;
    }
    Log::Info("resources: " + Resources::Root());
    if (!BootGame(options.game, error)) {
        std::cerr << "mirelo: " << error << "\n";
        Engine::Shutdown();
        return 2;
    }
    // Validation needs no scene, so it ends the run here, and a --replay on the same command line
    // is not played.
    if (options.validateLevels) {
        bool allWon = LevelValidator::Report(LevelValidator::ValidateAll(), std::cout);
        Engine::Shutdown();
        return allWon ? 0 : 1;
    }

    // Requested before any scene is loaded, so that the request is already there when the game
    // scene starts.
    if (options.level > 0) GameMan::Instance()->RequestLevel(options.level);
    std::string first = options.scene.empty() ? kFirstScene : options.scene;
    // Compares the text, so "--scene Launch" behaves just like giving no scene: the first scene
    // then does its own preparation and the block below is skipped.
    if (first != kFirstScene) {
        // Straight into a scene: the application object and the data layer come up as they would
        // in the first scene, without its intro.
        Node::Create("GamePrepare")->AddComponent<GamePrepare>();
        if (!LoadingScene::PrepareGame()) {
            std::cerr << "mirelo: cannot start: " << LogicMan::Instance()->StartError() << "\n";
            Engine::Shutdown();
            return 1;
        }
    }
    if (!SceneManager::LoadSceneNow(first)) {
        std::cerr << "mirelo: cannot open the scene " << first << " (see the log above)\n";
        Engine::Shutdown();
        return 1;
    }

    int code = 0;
    if (!options.replay.empty()) {
        code = ReplayDriver::Run(options.replay, std::cout);
    } else {
        if (options.engine.headless && options.frames < 0 && options.screenshot.empty())
            std::cerr << "mirelo: running headless until the game quits (use --frames N to stop)\n";
        // A screenshot without a frame count runs 3 frames. With "--frames 10" it runs 10, and
        // with neither option the value stays -1 and the game runs until it quits.
        int frames = !options.screenshot.empty() && options.frames < 0 ? 3 : options.frames;
        // The first frame is run alone so the clock is read right after it, and it counts towards
        // the total: "--frames 5" runs 1 and then 4. A limit of -1 is left as it is, and with 0
        // frames there is nothing to stamp.
        if (options.stampFirstFrame && frames != 0) {
            Engine::Run(1);
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first frame: %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            // Output to a pipe is buffered, so without the flush a benchmark would see the stamp
            // only when the game ends.
            std::fflush(stdout);
            if (frames > 0) --frames;
        }
        Engine::Run(frames);
        // The picture is taken after the last frame and before Engine::Shutdown, while the
        // renderer still exists.
        if (!options.screenshot.empty() && !RenderSystem::Get().SaveScreenshot(options.screenshot)) {
            std::cerr << "mirelo: cannot write " << options.screenshot << "\n";
            code = 1;
        }
    }
    // A broken installation stops the start-up; say so where the player started the game.
    if (LogicMan::HasInstance() && !LogicMan::Instance()->StartError().empty()) {
        std::cerr << "mirelo: cannot start: " << LogicMan::Instance()->StartError() << "\n";
        // A failed start in LoadingScene only asks the application to quit, so the run above ends
        // normally and the failure has to be turned into an exit code here. It replaces a replay's
        // own result.
        code = 1;
    }
    Engine::Shutdown();
    return code;
}
