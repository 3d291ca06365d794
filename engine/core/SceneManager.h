#pragma once
// Loads scenes by name. A load replaces the active scene at the end of the current frame:
// every node that was not kept with DontDestroyOnLoad is destroyed first.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Scene;
class Node;

// The progress of an asynchronous scene load; routines can co_await it.
class AsyncOperation {
public:
    float progress = 0;               // 0 … 0.9 while loading, 1 when done
    bool isDone = false;
    bool allowSceneActivation = true; // false holds the load at 0.9
    bool succeeded = false;
    std::string sceneName;
};

class SceneManager {
public:
    // Fills a new scene from the scene resource of this name; the resource module installs it.
    // It reports false and an error message when the scene cannot be loaded.
    using Loader = std::function<bool(const std::string& name, Scene& into, std::string& error)>;
    // Reads and checks the scene resource ahead of activation (LoadScene, LoadSceneNow and async
    // loads call it first). It may hand over the detached roots it built to check the scene: the
    // load of that scene then uses them instead of building it a second time.
    using Preloader =
        std::function<bool(const std::string& name, std::vector<std::unique_ptr<Node>>& roots, std::string& error)>;
    static void SetLoader(Loader loader, Preloader preloader = {});

    static Scene* GetActiveScene();
    // The scene of the nodes that survive loads (created on first use).
    static Scene* DontDestroyScene();
    static std::vector<Scene*> LoadedScenes();   // active first, then the surviving one

    // Loads at the end of this frame. Returns false (and logs) when the name is unknown.
    static bool LoadScene(const std::string& name);
    // Loads over a few frames with progress; activation happens at the end of a frame.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Loads now. Only for tests, tools and start-up: never from inside a component callback.
    static bool LoadSceneNow(const std::string& name);
    // Makes an empty active scene (start-up and tests).
    static Scene* CreateEmptyScene(const std::string& name);
    // Destroys every scene and node, including surviving ones (shutdown and test isolation).
    static void UnloadAll();

    // Called after a scene became active / before one is unloaded.
    static int OnSceneLoaded(std::function<void(Scene*)> cb);
    static int OnSceneUnloaded(std::function<void(Scene*)> cb);
    static void RemoveCallback(int id);

    static bool HasPendingLoad();
    // The frame loop calls this at the end of every frame.
    static void ProcessPendingLoads();
};
