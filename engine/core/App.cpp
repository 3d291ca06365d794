#include "engine/core/App.h"

#include "engine/core/ComponentLoop.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>

namespace {
std::vector<EngineSystem*>& Systems() {
    static std::vector<EngineSystem*> s;
    return s;
}
double g_fixedAccumulator = 0;
bool g_changedAfterDraw = false;

// By index, without a copy: a frame allocates nothing here, and a system removed meanwhile is skipped.
template <class F> void ForEachSystem(F call) {
    auto& systems = Systems();
    for (size_t i = 0; i < systems.size(); ++i) call(systems[i]);
}
std::vector<std::pair<int, std::function<void(bool)>>>& PauseListeners() {
    static std::vector<std::pair<int, std::function<void(bool)>>> l;
    return l;
}
int g_nextPauseListener = 1;
}  // namespace

void App::ReportPause(bool paused) {
    paused_ = paused;   // every report is delivered; listeners decide what a repeat means
    for (auto& [id, fn] : std::vector(PauseListeners())) fn(paused);
}

int App::AddPauseListener(std::function<void(bool)> listener) {
    int id = g_nextPauseListener++;
    PauseListeners().emplace_back(id, std::move(listener));
    return id;
}

void App::RemovePauseListener(int id) {
    std::erase_if(PauseListeners(), [id](auto& p) { return p.first == id; });
}

void App::AddSystem(EngineSystem* system) {
    auto& s = Systems();
    if (std::find(s.begin(), s.end(), system) == s.end()) s.push_back(system);
}

void App::RemoveSystem(EngineSystem* system) { std::erase(Systems(), system); }

void App::Frame(double realDeltaSeconds, double waitedSeconds) {
    const double longest = std::max<double>(Time::maximumDeltaTime, waitedSeconds + Time::maximumDeltaTime);
    float unscaled = static_cast<float>(std::min<double>(realDeltaSeconds, longest));
    Time::unscaledDeltaTime = unscaled;
    Time::deltaTime = unscaled * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += unscaled;
    Time::realtimeSinceStartup += realDeltaSeconds;
    Time::inFrame = true;

    ForEachSystem([](EngineSystem* s) { s->BeginFrame(); });
    ComponentLoop::RunStarts();

    // Nothing moved while the loop slept (a body in motion is due every frame): no steps for it.
    g_fixedAccumulator += std::min(Time::deltaTime, Time::maximumDeltaTime * Time::timeScale);
    // A small tolerance keeps one fixed step per frame when both use the same 1/60 s.
    while (g_fixedAccumulator >= Time::fixedDeltaTime - 1e-6) {
        ComponentLoop::RunFixedUpdate();
        ForEachSystem([](EngineSystem* s) { s->FixedStep(Time::fixedDeltaTime); });
        g_fixedAccumulator -= Time::fixedDeltaTime;
    }

    ComponentLoop::RunStarts();
    ComponentLoop::RunUpdate();
    Routines::Tick();
    TweenManager::Tick(Time::deltaTime, Time::unscaledDeltaTime);
    ComponentLoop::RunLateUpdate();
    ForEachSystem([](EngineSystem* s) { s->EndFrame(); });
    // What changes after the frame was drawn (a line destroyed on release, a scene swapped in)
    // is drawn by one more frame, or a still screen would show it until the next event.
    g_changedAfterDraw = !ObjectDestroyQueue::Empty() || SceneManager::HasPendingLoad();
    ObjectDestroyQueue::Flush();
    SceneManager::ProcessPendingLoads();
    ++Time::frameCount;
    Time::inFrame = false;
}

void App::RunFrames(int n) {
    for (int i = 0; i < n && !quitRequested_; ++i) Frame(Time::fixedDeltaTime);
}

void App::RunSeconds(double seconds) {
    // With time stopped, game time never reaches the end: count the frames instead.
    if (Time::timeScale <= 0) {
        RunFrames(static_cast<int>(std::ceil(seconds / Time::fixedDeltaTime - 1e-6)));
        return;
    }
    double end = Time::time + seconds - 1e-9;
    while (Time::time < end && !quitRequested_) Frame(Time::fixedDeltaTime);
}

double App::SecondsUntilDue() {
    if (g_changedAfterDraw || ComponentLoop::HasPendingStarts() || SceneManager::HasPendingLoad() ||
        !ObjectDestroyQueue::Empty() || TweenManager::HasActiveTweens())
        return 0;
    double due = std::min(Routines::SecondsUntilDue(), ComponentLoop::SecondsUntilDue());
    for (EngineSystem* s : Systems()) due = std::min(due, s->SecondsUntilDue());
    return std::max(0.0, due);
}

void App::Shutdown() {
    TweenManager::KillAll();
    SceneManager::UnloadAll();
    ObjectDestroyQueue::Flush();
    Routines::Clear();
    ComponentLoop::Clear();
    g_fixedAccumulator = 0;
    g_changedAfterDraw = false;
    Time::Reset();
    quitRequested_ = false;
    paused_ = false;
    PauseListeners().clear();
}
