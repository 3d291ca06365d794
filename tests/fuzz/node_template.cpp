// Any text as a level template or prefab of the real game: refused with a reason, or built, put in the
// game scene for a frame and removed; never a crash.
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/resources/NodeLoader.h"
#include "tests/fuzz/FuzzGame.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BootFuzzGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Json json;
    if (!ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), json, nullptr)) return 0;
    std::vector<std::unique_ptr<Node>> roots;
    std::string error;
    if (!NodeLoader::BuildScene("Mirelo/Prefabs/Levels/Fuzz", json, roots, error)) return 0;
    std::vector<Node*> added;
    for (auto& root : roots) added.push_back(SceneManager::GetActiveScene()->AddRoot(std::move(root)));
    App::RunFrames(1);
    for (Node* node : added) DestroyImmediate(node);
    App::RunFrames(1);
    return 0;
}
