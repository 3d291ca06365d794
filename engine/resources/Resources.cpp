/*
 * Turns resource paths into files, and files into shared JSON, prefabs, atlases and sprites. A
 * path is checked, its folder alias replaced and the root put in front before the file is looked
 * for; what is loaded goes into one cache keyed by type and path. Prefabs are built on LoadJson,
 * and sprites are found through their atlas, which keeps them itself. These calls share one State,
 * so the root belongs before the first load: changing it later empties the cache. Missing or wrong
 * files give null or an empty value, with a log line or an error text.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/resources/NodeLoader.h"
#include "engine/resources/Prefab.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct State {
    std::string root;
    bool rootSet = false;
    // The type is part of the key because one path can hold two resources: a loaded prefab has
    // both a Json and a Prefab entry. It also tells which type a shared_ptr<void> may be cast back
    // to.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    // Prefabs being checked right now: a prefab that names itself in a field gets this one.
    std::map<std::string, std::shared_ptr<Prefab>> loading;
    std::set<std::string> reportedMissing;   // each missing sprite or atlas is logged once
    // Folder aliases of the resource folder's aliases.json, read on first use: {"UI": "Mirelo/UI"}.
    std::optional<std::vector<std::pair<std::string, std::string>>> aliases;
};

State& S() {
    // Built on the first call, so it is ready whatever order static initialisers run in.
    static State s;
    return s;
}

// Resource paths come from files; none may climb out of the resource folder.
bool SafeResourcePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    // Whole parts are compared: "a..b/c" passes, "a/../b" does not.
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == "..") return false;
    return path.find('\\') == std::string::npos;
}

// ---- native sprite sizes

// Attribute value of the root <svg> element, or "".
std::string SvgAttribute(const std::string& text, std::string_view name) {
    // Only the text from the first "<svg" to the next '>' is scanned, so the width of a child
    // element is not taken for the picture's.
    size_t start = text.find("<svg");
    if (start == std::string::npos) return {};
    size_t end = text.find('>', start);
    if (end == std::string::npos) return {};
    size_t i = start + 4;
    while (i < end) {
        while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        size_t nameStart = i;
        while (i < end && text[i] != '=' && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::string_view attr(text.data() + nameStart, i - nameStart);
        while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= end || text[i] != '=') {
            ++i;
            continue;
        }
        ++i;
        while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= end || (text[i] != '"' && text[i] != '\'')) return {};
        char quote = text[i++];
        // The closing quote has to be of the same kind as the opening one, so the other kind may
        // stand inside the value.
        size_t close = text.find(quote, i);
        if (close == std::string::npos || close > end) return {};
        if (attr == name) return text.substr(i, close - i);
        i = close + 1;
    }
    return {};
}

// "200", "200px", "200.5" → pixels; anything else (%, mm, em) → -1.
int SvgLength(const std::string& value) {
    if (value.empty()) return -1;
    char* end = nullptr;
    // strtod stops at the first character that is not part of the number: "200.5px" gives 200.5
    // with the unit "px", and the result is 201. If it did not move at all, there was no number.
    double v = std::strtod(value.c_str(), &end);
    std::string unit(end);
    if (end == value.c_str() || !(unit.empty() || unit == "px") || v <= 0) return -1;
    return static_cast<int>(v + 0.5);
}

// Uses width and height only when both are usable, else takes both from the viewBox: width="100%"
// gives -1, so a viewBox of "0 0 64 32" makes the size 64 × 32.
bool SvgSize(const std::string& file, int& w, int& h) {
    auto text = DataFolder::ReadWhole(file);
    if (!text) return false;
    w = SvgLength(SvgAttribute(*text, "width"));
    h = SvgLength(SvgAttribute(*text, "height"));
    if (w > 0 && h > 0) return true;
    std::stringstream box(SvgAttribute(*text, "viewBox"));
    std::string token;
    double v[4];
    for (double& x : v) {
        if (!(box >> token)) return false;
        // "0, 0, 64, 32" is split at the spaces, which leaves a comma at the end of a part.
        if (token.back() == ',') token.pop_back();
        x = std::strtod(token.c_str(), nullptr);
    }
    w = static_cast<int>(v[2] + 0.5);
    h = static_cast<int>(v[3] + 0.5);
    return w > 0 && h > 0;
}

// Needs just the first 24 bytes: 8 of signature, 4 of chunk length, 4 of "IHDR", then the width at
// 16 and the height at 20.
bool PngSize(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(signature, signature + 8, head) || std::string_view(reinterpret_cast<char*>(head + 12), 4) != "IHDR")
        return false;
    // PNG stores the high byte first: 00 00 01 2C is 1 * 256 + 44 = 300. A value with its top bit
    // set comes out negative and is refused by the check below.
    auto be32 = [&](int at) {
        return static_cast<int>((uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) |
                                (uint32_t(head[at + 2]) << 8) | uint32_t(head[at + 3]));
    };
    w = be32(16);
    h = be32(20);
    return w > 0 && h > 0;
}

// The file of the atlas's sprite `name`: "name.svg", else "name.png"; "" when there is none or the
// name is not a plain file name of the folder.
std::string SpriteFile(const std::string& folder, const std::string& name) {
    // The explicit length 3 keeps the zero byte in the set of refused characters; a plain literal
    // would end before it.
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return {};
    std::error_code ec;
    for (const char* ext : {".svg", ".png"})
        if (std::string file = folder + "/" + name + ext; fs::is_regular_file(file, ec)) return file;
    return {};
}

// atlas.json: {"pixelsPerUnit": 100, "sprites": {"name": {"pivot": [x, y], "border": [l, b, r, t]}}}
bool ReadAtlasSettings(SpriteAtlas& atlas, const Json& j, std::string& error) {
    auto numbers = [](const Json& v, size_t n, float* out) {
        if (!v.is_array() || v.size() != n) return false;
        for (size_t i = 0; i < n; ++i) {
            if (!v[i].is_number()) return false;
            out[i] = v[i].get<float>();
        }
        return true;
    };
    // The comma operator stores the message first and then returns false.
    if (!j.is_object()) return error = "expected an object", false;
    // Settled before the sprites are read, because each starts from the atlas's value: with 50
    // here, a sprite that sets only a border gets 50, while one that sets 200 has 200.
    float ppu = 100;
    if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
        if (!it->is_number() || it->get<float>() <= 0) return error = "/pixelsPerUnit: expected a positive number", false;
        ppu = it->get<float>();
    }
    atlas.pixelsPerUnit = ppu;
    auto sprites = j.find("sprites");
    if (sprites == j.end()) return true;
    if (!sprites->is_object()) return error = "/sprites: expected an object", false;
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
        std::string where = "/sprites/" + it.key();
        // SpriteFile needs atlas.folder to be set already. An entry without a file is skipped
        // before its value is looked at, so a leftover name does not cost the whole atlas.
        if (SpriteFile(atlas.folder, it.key()).empty()) {
            Log::Warning("Resources: " + atlas.path + "/atlas.json names a missing sprite " + it.key());
            continue;
        }
        if (!it->is_object()) return error = where + ": expected an object", false;
        Sprite s;
        s.pixelsPerUnit = ppu;
        // A known key with a wrong value falls through to the last branch just like an unknown
        // key, and either one rejects the file.
        for (auto kv = it->begin(); kv != it->end(); ++kv) {
            float v[4];
            if (kv.key() == "pivot" && numbers(*kv, 2, v)) s.pivot = {v[0], v[1]};
            else if (kv.key() == "border" && numbers(*kv, 4, v)) std::copy(v, v + 4, s.border);
            else if (kv.key() == "pixelsPerUnit" && kv->is_number() && kv->get<float>() > 0)
                s.pixelsPerUnit = kv->get<float>();
            else return error = where + "/" + kv.key() + ": unknown key or wrong value " + kv->dump(), false;
        }
        atlas.settings[it.key()] = s;
    }
    return true;
}

void ReportMissingOnce(const std::string& key, const std::string& message) {
    // insert tells whether the key was new; repeats stay silent until ClearCache or a change of
    // root empties the set.
    if (S().reportedMissing.insert(key).second) Log::Error("Resources: " + message);
}

// Reads a sprite's native size from its file (logged when it cannot).
void ReadSpriteSize(Sprite& sprite) {
    const std::string& file = sprite.file;
    bool svg = file.size() >= 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
    if (!(svg ? SvgSize(file, sprite.pixelWidth, sprite.pixelHeight) : PngSize(file, sprite.pixelWidth, sprite.pixelHeight))) {
        Log::Error("Resources: cannot read the size of " + file);
        // A failed read may have left -1 or only one good number, so both go to 0. The sprite is
        // still handed out, with no size.
        sprite.pixelWidth = sprite.pixelHeight = 0;
    }
}

}  // namespace

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    if (auto it = sprites.find(name); it != sprites.end()) return it->second;
    std::string file = SpriteFile(folder, name);
    // A missing name is not remembered, so the disk is asked again at the next call.
    if (file.empty()) return nullptr;
    const auto set = settings.find(name);
    auto sprite = std::make_shared<Sprite>(set != settings.end() ? set->second : Sprite{});
    // An entry from atlas.json already carries its own value or the atlas's, so only a sprite
    // without an entry needs this.
    if (set == settings.end()) sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->name = name;
    sprite->atlas = path;
    sprite->file = std::move(file);
    ReadSpriteSize(*sprite);
    // Kept so that later calls return the same object, and with it the texture in its backendData.
    return sprites.emplace(name, std::move(sprite)).first->second;
}

// ---- folder

void Resources::SetRoot(const std::string& dir) {
    State& s = S();
    // Setting the same folder again keeps what is loaded.
    if (s.rootSet && s.root == dir) return;
    // Cached resources belong to the old folder.
    s.cache.clear();
    s.reportedMissing.clear();
    // The aliases come from the old root's aliases.json; Resolve reads the new one when next
    // called.
    s.aliases.reset();
    s.root = dir;
    s.rootSet = true;
}

std::string Resources::DefaultRoot() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("MIRELO_RESOURCES"); env && *env) return env;
    // An installed game keeps its resources at a fixed place relative to its binary.
    std::error_code ec;
    // On Linux this link points to the running binary. Where it cannot be read, ec is set and the
    // build tree's folder is used.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = (exe.parent_path() / MIRELO_RESOURCES_FROM_BINARY).lexically_normal();
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    return MIRELO_DEFAULT_RESOURCE_DIR;   // a build tree: the source folder's
}

const std::string& Resources::Root() {
    State& s = S();
    // Chosen once: a later change of MIRELO_RESOURCES has no effect.
    if (!s.rootSet) {
        s.root = DefaultRoot();
        s.rootSet = true;
    }
    return s.root;
}

std::string Resources::Resolve(const std::string& path) {
    State& s = S();
    if (!s.aliases) {
        // Made before the file is read, so a missing or broken aliases.json leaves an empty list
        // and is not read again on each call.
        s.aliases.emplace();
        if (auto text = DataFolder::ReadWhole(Root() + "/aliases.json")) {
            Json j;
            std::string error;
            if (!ParseJson(*text, j, &error) || !j.is_object()) {
                Log::Error("Resources: aliases.json: " + (error.empty() ? "not an object" : error));
            } else {
                for (auto& [from, to] : j.items()) {
                    if (to.is_string() && SafeResourcePath(from) && SafeResourcePath(to.get<std::string>()))
                        s.aliases->emplace_back(from, to.get<std::string>());
                    else
                        Log::Error("Resources: aliases.json: " + from + " needs a resource folder");
                }
            }
        }
    }
    // An alias has to end at a slash or at the end of the path. With {"UI": "Mirelo/UI"},
    // "UI/Icons" becomes "Mirelo/UI/Icons" but "UIKit" stays as it is. The first match is the
    // answer and is not resolved a second time.
    for (const auto& [from, to] : *s.aliases)
        if (path.size() >= from.size() && path.compare(0, from.size(), from) == 0 &&
            (path.size() == from.size() || path[from.size()] == '/'))
            return to + path.substr(from.size());
    return path;
}

std::string Resources::FilePath(const std::string& path, const std::string& extension) {
    // Checked before the alias is replaced; the alias folders went through the same check when
    // Resolve read them.
    if (!SafeResourcePath(path)) return {};
    std::string file = Root() + "/" + Resolve(path) + extension;
    std::error_code ec;
    return fs::is_regular_file(file, ec) ? file : std::string{};
}

// ---- text and JSON

std::optional<std::string> Resources::LoadText(const std::string& path) {
    // A .json file hides a .txt of the same name. Nothing is cached here: each call reads the file
    // again.
    for (const char* ext : {".json", ".txt"})
        if (std::string file = FilePath(path, ext); !file.empty()) return DataFolder::ReadWhole(file);
    return std::nullopt;
}

std::shared_ptr<const Json> Resources::LoadJson(const std::string& path, std::string* error) {
    if (auto cached = Cached(typeid(Json), path)) return std::static_pointer_cast<const Json>(cached);
    std::string file = FilePath(path, ".json");
    auto text = file.empty() ? std::nullopt : DataFolder::ReadWhole(file);
    if (!text) {
        if (error) *error = path + ".json: file not found";
        return nullptr;
    }
    auto json = std::make_shared<Json>();
    std::string parseError;
    if (!ParseJson(*text, *json, &parseError)) {
        if (error) *error = path + ".json: " + parseError;
        return nullptr;
    }
    // Stored only after a good parse, so a failed load is tried afresh at the next call.
    Store(typeid(Json), path, json);
    return json;
}

// ---- prefabs

std::shared_ptr<Prefab> Resources::LoadPrefab(const std::string& path, std::string* error) {
    if (auto cached = Cached(typeid(Prefab), path)) return std::static_pointer_cast<Prefab>(cached);
    State& s = S();
    // Without this, a prefab that names itself would start its own check again without end.
    if (auto it = s.loading.find(path); it != s.loading.end()) return it->second;
    std::string why;
    auto json = LoadJson(path, &why);
    if (!json) {
        if (error) *error = why;
        return nullptr;
    }
    auto prefab = std::make_shared<Prefab>(path, json);
    // Checked by building it once, detached: every type, field, value, nested prefab and
    // reference is tried, and the error names the file and the path in it.
    s.loading[path] = prefab;
    bool ok = prefab->Instantiate(&why) != nullptr;
    // Erased after a failure too, or later calls would be given the rejected prefab.
    s.loading.erase(path);
    if (!ok) {
        if (error) *error = why;
        return nullptr;
    }
    Store(typeid(Prefab), path, prefab);
    return prefab;
}

// The first call for a path builds the tree twice: once in LoadPrefab as the check, which is
// thrown away, and once for the copy returned.
Node* Resources::Instantiate(const std::string& path, Node* parent) {
    std::string error;
    auto prefab = LoadPrefab(path, &error);
    if (!prefab) {
        Log::Error("Resources: cannot instantiate " + path + ": " + error);
        return nullptr;
    }
    return Instantiate(prefab, parent);
}

// Ownership moves to the parent or the active scene, so the caller gets a plain pointer and must
// not delete it.
Node* Resources::Instantiate(const std::shared_ptr<Prefab>& prefab, Node* parent) {
    if (!prefab) return nullptr;
    std::string error;
    auto root = InstantiateDetached(prefab, &error);
    if (!root) {
        Log::Error("Resources: cannot instantiate " + prefab->Path() + ": " + error);
        return nullptr;
    }
    // Attached last, so Awake and OnEnable see every field and reference set.
    if (parent) return parent->AddChild(std::move(root));
    return SceneManager::GetActiveScene()->AddRoot(std::move(root));
}

// The caller owns the copy and has to attach it. Errors are passed back here, not logged.
std::unique_ptr<Node> Resources::InstantiateDetached(const std::shared_ptr<Prefab>& prefab, std::string* error) {
    if (!prefab) {
        if (error) *error = "no prefab";
        return nullptr;
    }
    return prefab->Instantiate(error);
}

// ---- sprites

std::shared_ptr<SpriteAtlas> Resources::LoadAtlas(const std::string& path) {
    if (auto cached = Cached(typeid(SpriteAtlas), path)) return std::static_pointer_cast<SpriteAtlas>(cached);
    std::error_code ec;
    // A refused path leaves dir empty and is then reported like a folder that does not exist.
    std::string dir = SafeResourcePath(path) ? Root() + "/" + Resolve(path) : std::string{};
    if (dir.empty() || !fs::is_directory(dir, ec)) {
        ReportMissingOnce(path, "no sprite atlas " + path);
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    // Path and folder are set first because ReadAtlasSettings looks for the sprite files and names
    // the atlas in its warnings.
    atlas->path = path;
    atlas->folder = dir;
    // Without an atlas.json the defaults hold. A broken one rejects the atlas, which is then not
    // stored, so the next call reads the file and logs the error again.
    if (auto settings = FilePath(path + "/atlas", ".json"); !settings.empty()) {
        Json j;
        std::string error;
        auto text = DataFolder::ReadWhole(settings);
        if (!text || !ParseJson(*text, j, &error) || !ReadAtlasSettings(*atlas, j, error)) {
            Log::Error("Resources: " + path + "/atlas.json: " + error);
            return nullptr;
        }
    }
    Store(typeid(SpriteAtlas), path, atlas);
    return atlas;
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& atlasAndName) {
    // "Mirelo/UI#white" is cut into "Mirelo/UI" and "white" at the last '#'. This has to come
    // before the alias lookup, since Resolve does not accept '#' as the end of a folder.
    size_t hash = atlasAndName.rfind('#');
    if (hash == std::string::npos) {
        ReportMissingOnce(atlasAndName, "a sprite is \"Atlas#name\", not " + atlasAndName);
        return nullptr;
    }
    return LoadSprite(atlasAndName.substr(0, hash), atlasAndName.substr(hash + 1));
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& atlasPath, const std::string& name) {
    auto atlas = LoadAtlas(atlasPath);
    // LoadAtlas has dealt with the logging, so nothing is added here.
    if (!atlas) return nullptr;
    auto sprite = atlas->GetSprite(name);
    if (!sprite) ReportMissingOnce(atlasPath + "#" + name, "no sprite " + name + " in " + atlasPath);
    return sprite;
}

// ---- cache

std::shared_ptr<void> Resources::Cached(std::type_index type, const std::string& path) {
    auto& cache = S().cache;
    auto it = cache.find({type, path});
    return it == cache.end() ? nullptr : it->second;
}

void Resources::Store(std::type_index type, const std::string& path, std::shared_ptr<void> resource) {
    // Replaces an entry already there; whoever holds the old resource keeps it alive.
    S().cache[{type, path}] = std::move(resource);
}

void Resources::LogLoadError(const std::string& path, const std::string& error) {
    Log::Error("Resources: cannot load " + path + ": " + error);
}

int Resources::UnloadUnusedAssets() {
    auto& cache = S().cache;
    int dropped = 0;
    // Atlases stay: they hold each sprite found so far with its size (a scene change would
    // otherwise look for the files and read their headers again), and a sprite still in use stays
    // the one the atlas gives out. A sprite nothing else holds gives up its texture.
    const std::type_index atlasType = typeid(SpriteAtlas);
    for (auto& [key, resource] : cache)
        if (key.first == atlasType)
            for (auto& [name, sprite] : std::static_pointer_cast<SpriteAtlas>(resource)->sprites)
                if (sprite.use_count() == 1) sprite->backendData.reset();
    // Repeat: a dropped prefab may have been the last holder of its JSON.
    for (bool again = true; again;) {
        again = false;
        for (auto it = cache.begin(); it != cache.end();) {
            // A count of 1 is the cache's own reference. If a prefab's JSON comes first, it still
            // has two holders and stays; then the prefab goes, the second pass drops the JSON, and
            // the result is 2.
            if (it->second.use_count() == 1 && it->first.first != atlasType) {
                // The erased iterator is no longer valid, so the loop goes on from the one erase
                // returns.
                it = cache.erase(it);
                ++dropped;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return dropped;
}

void Resources::ClearCache() {
    // The root and the aliases stay. A resource held elsewhere lives on, but the next load makes a
    // new object beside it, so pointers from before and after differ.
    S().cache.clear();
    S().reportedMissing.clear();
}

// ---- scenes

void Resources::InstallSceneLoader() {
    // Shared by both loaders below: the first puts the roots into a scene, the second hands them
    // over detached.
    auto build = [](const std::string& name, std::vector<std::unique_ptr<Node>>& roots, std::string& error) {
        std::string path = "Scenes/" + name;
        auto json = LoadJson(path, &error);
        // A scene file may stand for another scene: {"sameAs": "GameScene"} (one scene, two names).
        if (json && json->is_object() && json->contains("sameAs") && (*json)["sameAs"].is_string()) {
            // Followed once only: a "sameAs" in the target is not looked up. The path changes too,
            // so a load error names the target's file.
            path = "Scenes/" + (*json)["sameAs"].get<std::string>();
            json = LoadJson(path, &error);
        }
        return json && NodeLoader::BuildScene(path, *json, roots, error);
    };
    SceneManager::SetLoader(
        [build](const std::string& name, Scene& into, std::string& error) {
            // Collected apart first, so a scene that fails to build adds nothing to `into`.
            std::vector<std::unique_ptr<Node>> roots;
            if (!build(name, roots, error)) return false;
            for (auto& root : roots) into.AddRoot(std::move(root));
            return true;
        },
        [build](const std::string& name, std::vector<std::unique_ptr<Node>>& roots, std::string& error) {
            return build(name, roots, error);
        });
}
