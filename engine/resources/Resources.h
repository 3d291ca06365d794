#pragma once
// The resource store: every resource is addressed by the game's resource path
// ("Mirelo/Config/LevelConfigs", "Mirelo/Prefabs/SuccessView", "Mirelo/UI#white") under one
// resource folder. Loaded resources are cached and shared; UnloadUnusedAssets drops those
// nothing holds any more (atlases stay, and free the textures of their unused sprites). Scenes are the same JSON node trees under "Scenes/<name>".
#include "engine/platform/Json.h"
#include "engine/resources/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <typeindex>

class Node;
class Prefab;

class Resources {
public:
    // The resource folder: set, or else $MIRELO_RESOURCES, or else the installed one beside the
    // binary (<prefix>/share/mirelo/resources), or else the source folder's (a build tree).
    static void SetRoot(const std::string& dir);
    static const std::string& Root();
    static std::string DefaultRoot();
    // Absolute file path of a resource path plus extension ("" when the file does not exist).
    static std::string FilePath(const std::string& path, const std::string& extension);
    // The path a resource path is stored under: one file, two names. The resource folder's
    // aliases.json maps folders ({"UI": "Mirelo/UI"}: "UI#white" is "Mirelo/UI#white").
    static std::string Resolve(const std::string& path);

    // Text resources: `path` + ".json" (or ".txt"). Absent when the file is missing.
    static std::optional<std::string> LoadText(const std::string& path);
    // A parsed JSON resource; null with `error` ("file: message") when missing or invalid.
    static std::shared_ptr<const Json> LoadJson(const std::string& path, std::string* error = nullptr);

    // View templates (prefabs) and scenes.
    static std::shared_ptr<Prefab> LoadPrefab(const std::string& path, std::string* error = nullptr);
    // Builds a live copy under `parent` (or at the root of the active scene). Null and a logged
    // error naming the file and the path inside it when the template is wrong.
    static Node* Instantiate(const std::string& path, Node* parent = nullptr);
    static Node* Instantiate(const std::shared_ptr<Prefab>& prefab, Node* parent = nullptr);
    static std::unique_ptr<Node> InstantiateDetached(const std::shared_ptr<Prefab>& prefab, std::string* error = nullptr);

    // Sprite atlases are folders; a sprite is "Atlas/Path#name".
    static std::shared_ptr<SpriteAtlas> LoadAtlas(const std::string& path);
    static std::shared_ptr<Sprite> LoadSprite(const std::string& atlasAndName);
    static std::shared_ptr<Sprite> LoadSprite(const std::string& atlas, const std::string& name);

    // Any other resource type T with `static std::shared_ptr<T> LoadResource(const std::string& path,
    // std::string& error)` (audio clips, fonts): cached like the rest.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        auto cached = std::static_pointer_cast<T>(Cached(typeid(T), path));
        if (cached) return cached;
        std::string error;
        std::shared_ptr<T> r = T::LoadResource(path, error);
        if (!r) { LogLoadError(path, error); return nullptr; }
        Store(typeid(T), path, r);
        return r;
    }

    // Drops cached resources that nothing else holds (not atlases: their sprites nothing else holds
    // free their textures); returns how many went.
    static int UnloadUnusedAssets();
    static void ClearCache();
    // Installs the scene loader into the scene manager (scenes are "Scenes/<name>").
    static void InstallSceneLoader();

private:
    static std::shared_ptr<void> Cached(std::type_index type, const std::string& path);
    static void Store(std::type_index type, const std::string& path, std::shared_ptr<void> resource);
    static void LogLoadError(const std::string& path, const std::string& error);
};
