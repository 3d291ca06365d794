#pragma once
// A view template: the parsed JSON node tree of one prefab file, checked when it was loaded, and
// the builder of live copies. Resources::LoadPrefab makes and caches these; use
// Resources::Instantiate to get a copy in a scene.
#include "engine/platform/Json.h"

#include <memory>
#include <string>

class LoadContext;
class Node;

class Prefab {
public:
    Prefab(std::string path, std::shared_ptr<const Json> json) : path_(std::move(path)), json_(std::move(json)) {}

    const std::string& Path() const { return path_; }   // "Mirelo/Prefabs/SuccessView"
    const Json& Data() const { return *json_; }

    // A detached copy with every field set and every reference resolved, not yet in any scene
    // (no Awake has run). Null with `error` ("<file>.json: <json path>: <message>") when wrong.
    std::unique_ptr<Node> Instantiate(std::string* error = nullptr) const;
    // Builds into a load already under way (a nested instance): the caller runs the fixups.
    std::unique_ptr<Node> Build(LoadContext& ctx) const;

private:
    std::string path_;
    std::shared_ptr<const Json> json_;
};
