#include "engine/host/Engine.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/host/HttpSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/resources/ResourceTypes.h"
#include "engine/resources/Resources.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {
bool g_booted = false;

// http_ca_file: a CA for a private server; http_allow_plain: plain http beyond loopback;
// http_max_body_bytes: the longest response body accepted.
HttpOptions HttpOptionsFromSettings() {
    HttpOptions options;
    options.caFile = Settings::Get("http_ca_file");
    const std::string plain = Settings::Get("http_allow_plain");
    options.allowPlainHttp = plain == "true" || plain == "1";
    const std::string cap = Settings::Get("http_max_body_bytes");
    char* end = nullptr;
    const unsigned long long bytes = std::strtoull(cap.c_str(), &end, 10);
    if (!cap.empty() && end && *end == 0 && bytes > 0) options.maxBodyBytes = static_cast<size_t>(bytes);
    return options;
}
bool g_headless = false;
}  // namespace

bool Engine::Boot(const EngineOptions& options, std::string& error) {
    if (g_booted) Shutdown();
    g_headless = options.headless;

    DataFolder::Set(options.dataDir);
    std::string root = DataFolder::Root();
    if (root.empty()) {
        error = "cannot create the data folder";
        return false;
    }
    Log::OpenFile(DataFolder::Path("mirelo.log"));
    if (!Prefs::Open(DataFolder::Path("prefs.db"))) {
        error = "cannot open the preference store in " + root;
        return false;
    }

    if (!options.resourceDir.empty()) Resources::SetRoot(options.resourceDir);
    const std::string& resources = Resources::Root();
    if (!std::filesystem::is_directory(resources)) {
        error = "the resource folder is missing: " + resources;
        return false;
    }
    Settings::Load(resources, root);
    HttpClient::Get().SetOptions(HttpOptionsFromSettings());
    Localization::Load(resources);

    RegisterResourceTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterInputTypes();
    RegisterAudioTypes();
    Resources::InstallSceneLoader();

    RenderOptions render;
    render.headless = options.headless;
    render.software = options.software;
    render.quality = options.quality;
    render.headlessDraws = options.headlessDraws;
    render.vsync = options.vsync;
    render.redrawUnchanged = options.redrawUnchanged;
    if (options.width > 0 && options.height > 0) {
        render.width = options.width;
        render.height = options.height;
    }
    if (!RenderSystem::Get().Init(render)) {
        error = "cannot open the window (try --headless or --software)";
        return false;
    }
    // The mixer loads and the device opens after the first frame is on screen.
    AudioSystem::Get().Init({.device = !options.headless, .openAfterFirstFrame = true});
    App::AddSystem(&InputSystem::Get());
    Physics2D::Install();
    App::AddSystem(&AudioSystem::Get());
    App::AddSystem(&RenderSystem::Get());
    App::AddSystem(&HttpSystem::Get());
    g_booted = true;
    return true;
}

bool Engine::IsBooted() { return g_booted; }
bool Engine::IsHeadless() { return g_headless; }

void Engine::Run(int maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; !App::QuitRequested() && (maxFrames < 0 || frame < maxFrames); ++frame) {
        if (g_headless) {
            App::Frame(Time::fixedDeltaTime);
            continue;
        }
        // Sleep until the next thing is due: an input event, a routine's wait, an animation's next
        // picture. The whole wait is game time of the next frame, so a rest of seconds draws once.
        // A run of a set number of frames (screenshots, benchmarks) never sleeps.
        double due = maxFrames >= 0 ? 0 : App::SecondsUntilDue();
        double waited = 0;
        if (due > 0) {
            bool idle = due == HUGE_VAL;
            bool woken = InputSystem::Get().WaitForEvent(idle ? 1.0 : due);
            if (idle && !woken) continue;   // nothing happened and nothing is due: nothing to draw
            if (!idle) waited = due;
        }
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        App::Frame(dt, waited);
        // A frame equal to the one shown is not presented, and a present of a changed part does not
        // wait for the display: wait out the rest of a refresh (input still wakes), or a live tween
        // would run frames back to back.
        if (maxFrames < 0 && !RenderSystem::Get().FrameHeldToDisplay()) {
            double left = RenderSystem::Get().RefreshSeconds() - std::chrono::duration<double>(Clock::now() - now).count();
            if (left > 0) InputSystem::Get().WaitForEvent(left);
        }
    }
}

void Engine::Shutdown() {
    App::Shutdown();
    HttpClient::Get().Reset();
    App::RemoveSystem(&HttpSystem::Get());
    App::RemoveSystem(&RenderSystem::Get());
    App::RemoveSystem(&AudioSystem::Get());
    App::RemoveSystem(&InputSystem::Get());
    AudioSystem::Get().Shutdown();
    RenderSystem::Get().Shutdown();
    FontLibrary::CloseAll();
    Physics2D::Reset();
    InputSystem::Get().Reset();
    Resources::ClearCache();
    Prefs::Close();
    Log::CloseFile();
    g_booted = false;
}
