/*
 * Holds one active scene and one surviving scene, and replaces the active one when a load is
 * carried out. LoadScene and LoadSceneAsync only queue a request; ProcessPendingLoads takes the
 * last one to DoLoad, which LoadSceneNow calls directly. CheckScene runs the preloader first and
 * may leave built roots in the shared state. DoLoad uses them if the name matches and calls the
 * loader otherwise. Unload callbacks run before the old scene is destroyed, load callbacks after
 * the new one is filled.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace {
struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;   // empty for a plain load
    // Read only for asynchronous loads, where it separates the call that checks the scene from the
    // later one that activates it.
    bool preloaded = false;
};
struct State {
    std::unique_ptr<Scene> active;
    // DoLoad leaves this scene alone; UnloadAll destroys it.
    std::unique_ptr<Scene> keep;
    SceneManager::Loader loader;
    SceneManager::Preloader preloader;
    std::vector<PendingLoad> pending;
    // The roots the latest check built (detached), kept for the load of that scene.
    std::string checkedName;
    // Empty while checkedName is set means the check passed without handing over roots, so DoLoad
    // falls back to the loader.
    std::vector<std::unique_ptr<Node>> checked;
    void ForgetChecked() {
        checked.clear();
        checkedName.clear();
    }
    // Shared by both callback lists, so an id occurs in one of them at most and RemoveCallback can
    // search both.
    int nextId = 1;
    std::vector<std::pair<int, std::function<void(Scene*)>>> loaded, unloaded;
};
State& S() {
    static State s;
    return s;
}

void DestroyScene(std::unique_ptr<Scene>& scene) {
    if (!scene) return;
    // Every root goes with its callbacks; the scene object outlives them so lookups stay sane.
    while (scene->RootCount() > 0) {
        // The list is fetched anew each turn because callbacks may change the roots. The loop
        // relies on DestroyImmediate taking the root out of the scene, or it would never end.
        Node* root = scene->RootNodes().back();
        DestroyImmediate(root);
    }
    scene.reset();
}

bool DoLoad(const std::string& name) {
    State& s = S();
    // Taken before the old scene goes: its OnDestroy may check another scene.
    std::vector<std::unique_ptr<Node>> built;
    // Only one check result is kept. After LoadScene("A") and then LoadSceneNow("B"), nothing is
    // left for A, and its load runs the loader.
    if (s.checkedName == name) built = std::move(s.checked);
    s.ForgetChecked();
    // Tested before the old scene is touched, so without a loader the current scene stays active.
    if (!s.loader) {
        Log::Error("SceneManager: no scene loader installed, cannot load " + name);
        return false;
    }
    if (s.active) {
        // Walks a copy, so a callback may add or remove callbacks without invalidating the loop.
        for (auto& [id, cb] : std::vector(s.unloaded)) cb(s.active.get());
        DestroyScene(s.active);
    }
    // Made active before it is filled, so code that runs while roots are added gets the new scene
    // from GetActiveScene.
    s.active = std::make_unique<Scene>(name);
    std::string error;
    if (!built.empty()) {
        for (auto& root : built) s.active->AddRoot(std::move(root));
    } else if (!s.loader(name, *s.active, error)) {
        Log::Error("SceneManager: failed to load scene " + name + ": " + error);
        return false;
    }
    for (auto& [id, cb] : std::vector(s.loaded)) cb(s.active.get());
    return true;
}
}  // namespace

void SceneManager::SetLoader(Loader loader, Preloader preloader) {
    S().loader = std::move(loader);
    S().preloader = std::move(preloader);
    // Roots built by the previous preloader must not end up in a scene loaded with the new pair.
    S().ForgetChecked();
}

Scene* SceneManager::GetActiveScene() {
    State& s = S();
    if (!s.active) s.active = std::make_unique<Scene>("Untitled");
    return s.active.get();
}

Scene* SceneManager::DontDestroyScene() {
    State& s = S();
    if (!s.keep) s.keep = std::make_unique<Scene>("DontDestroyOnLoad");
    return s.keep.get();
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    State& s = S();
    std::vector<Scene*> out;
    if (s.active) out.push_back(s.active.get());
    if (s.keep) out.push_back(s.keep.get());
    return out;
}

// Without a preloader every name passes, and a bad one shows only when the loader runs. A failed
// check leaves the previous result in place.
static bool CheckScene(const std::string& name) {
    State& s = S();
    std::string error;
    std::vector<std::unique_ptr<Node>> roots;
    if (s.preloader && !s.preloader(name, roots, error)) {
        Log::Error("SceneManager: cannot load scene " + name + ": " + error);
        return false;
    }
    s.checkedName = name;
    s.checked = std::move(roots);
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!CheckScene(name)) return false;
    S().pending.push_back({name, nullptr, true});
    return true;
}

// Nothing is checked yet. A name that fails the later check shows on the operation as isDone with
// succeeded still false.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    S().pending.push_back({name, op, false});
    return op;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    if (!CheckScene(name)) return false;
    return DoLoad(name);
}

// Runs neither the loaded nor the unloaded callbacks, unlike DoLoad.
Scene* SceneManager::CreateEmptyScene(const std::string& name) {
    State& s = S();
    if (s.active) DestroyScene(s.active);
    s.active = std::make_unique<Scene>(name);
    return s.active.get();
}

void SceneManager::UnloadAll() {
    State& s = S();
    s.pending.clear();
    s.ForgetChecked();
    // The surviving scene goes last, so OnDestroy code in the active scene can still reach its
    // nodes.
    DestroyScene(s.active);
    DestroyScene(s.keep);
}

int SceneManager::OnSceneLoaded(std::function<void(Scene*)> cb) {
    int id = S().nextId++;
    S().loaded.emplace_back(id, std::move(cb));
    return id;
}

int SceneManager::OnSceneUnloaded(std::function<void(Scene*)> cb) {
    int id = S().nextId++;
    S().unloaded.emplace_back(id, std::move(cb));
    return id;
}

void SceneManager::RemoveCallback(int id) {
    std::erase_if(S().loaded, [id](auto& p) { return p.first == id; });
    std::erase_if(S().unloaded, [id](auto& p) { return p.first == id; });
}

bool SceneManager::HasPendingLoad() { return !S().pending.empty(); }

void SceneManager::ProcessPendingLoads() {
    State& s = S();
    if (s.pending.empty()) return;
    // Only the latest request wins when several arrive in one frame, like a player expects.
    PendingLoad& load = s.pending.back();
    if (load.op) {
        if (!load.preloaded) {
            // First frame: read and check the scene resource.
            load.preloaded = true;
            if (!CheckScene(load.name)) {
                load.op->isDone = true;
                load.op->progress = 1;
                // Removes only the failed request, so one queued before it gets its turn on the
                // next call. load refers into the vector and must not be used after this.
                s.pending.pop_back();
                return;
            }
            load.op->progress = 0.9f;
            return;
        }
        if (!load.op->allowSceneActivation) return;
    }
    // Moved out because clear() destroys the element load refers to. Clearing before DoLoad keeps
    // a request that a callback makes during the swap queued for the next call.
    PendingLoad l = std::move(load);
    s.pending.clear();
    bool ok = DoLoad(l.name);
    if (l.op) {
        l.op->succeeded = ok;
        l.op->progress = 1;
        l.op->isDone = true;
    }
}
