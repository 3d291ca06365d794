/*
 * Turns JSON nodes into detached Node trees, with BuildNode and ApplyNode calling each other for
 * each level of children. A "prefab" key sends a node through BuildInstance, which has the Prefab
 * build its tree and then applies the entry's other keys on top. One LoadContext travels through
 * all the calls; a failure is recorded there and passed up as false or null, and the partly built
 * nodes are freed by their unique_ptr. References to other nodes are deferred, so whoever starts a
 * load must run the fixups once the tree stands: BuildScene does so itself, BuildNode leaves it to
 * its caller.
 */
#include "engine/resources/NodeLoader.h"

#include "engine/core/Node.h"
#include "engine/resources/LoadContext.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"

#include <array>
#include <optional>
#include <string_view>

namespace {

enum class Mode {
    Plain,      // a node written out in full: components are added
    Instance,   // the root of a prefab instance: components merge, "overrides" allowed
    Override,   // a node inside an instance, changed by "overrides"
};

// The node keys in the order they are applied (the order in the file does not matter).
constexpr std::array<std::string_view, 13> kNodeKeys = {"prefab", "name",  "tag",        "layer",    "active",
                                                        "position", "rotation", "scale", "rect", "components",
                                                        "children", "overrides", "comment"};

bool ApplyNode(Node* n, const Json& j, LoadContext& ctx, Mode mode);

// Gives the first match in component order, or null, so a merge cannot reach a second component of
// the same type.
Component* FirstOfType(Node* n, const std::string& type) {
    for (auto& c : n->Components())
        if (c->TypeName() == type) return c.get();
    return nullptr;
}

// Reads `j`'s keys (except `skip`) as fields of `c`.
bool ReadFields(Component* c, const TypeInfo& info, const Json& j, LoadContext& ctx, std::string_view skip) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == skip) continue;
        auto step = ctx.Enter(key);
        // Looked up before the null check, so an unknown key is an error even when its value is
        // null.
        const FieldInfo* field = info.FindField(key);
        // A registered field called "enabled" takes precedence; the component's own switch is set
        // only when the type has no such field.
        if (!field && key == "enabled") {
            if (!it->is_boolean()) return ctx.Fail("expected true or false");
            c->SetEnabled(it->get<bool>());
            continue;
        }
        if (!field) return ctx.Fail(info.name + " has no field " + key);
        if (it->is_null()) continue;
        // Comes after the null check: a null in an override keeps a reference still pending from
        // the prefab, while a real value cancels it before the new one can defer its own.
        ctx.BeginField(c, key);
        // If a reader returns false without a message, the generic one makes sure the context
        // still counts as failed.
        if (!field->read(c, *it, ctx)) return ctx.Failed() ? false : ctx.Fail("invalid value for " + key);
    }
    return true;
}

bool ReadComponent(Node* n, const Json& j, LoadContext& ctx, bool merge) {
    if (!j.is_object()) return ctx.Fail("a component must be an object {\"type\": …}, not " + DumpJson(j));
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) return ctx.Fail("a component needs \"type\": \"ClassName\"");
    std::string type = typeIt->get<std::string>();
    const TypeInfo* info = Reflection::Find(type);
    if (!info || !info->factory) {
        auto step = ctx.Enter("type");
        return ctx.Fail("unknown component type " + type);
    }
    // With merge, two entries of one type in the same list both write to the first such component;
    // without it, each entry adds another.
    Component* c = merge ? FirstOfType(n, type) : nullptr;
    if (!c) c = n->AddComponent(info->factory());
    if (!c) return ctx.Fail("cannot add a " + type);
    // Both are set before the fields are read, because Defer copies them into the fixup and "@."
    // later resolves to this node.
    ctx.node = n;
    ctx.component = c;
    return ReadFields(c, *info, j, ctx, "type");
}

bool ReadRect(Node* n, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected a RectTransform object, got " + DumpJson(j));
    const TypeInfo* info = Reflection::Find("RectTransform");
    if (!info || !info->factory) return ctx.Fail("RectTransform is not registered (register the render types first)");
    // Reuses an existing RectTransform in every mode, unlike an entry under "components", which
    // merges only on instances and overrides.
    Component* c = FirstOfType(n, "RectTransform");
    if (!c) c = n->AddComponent(info->factory());
    ctx.node = n;
    ctx.component = c;
    return ReadFields(c, *info, j, ctx, {});
}

bool ReadTransform(Node* n, const Json& j, LoadContext& ctx) {
    if (auto it = j.find("position"); it != j.end() && !it->is_null()) {
        auto step = ctx.Enter("position");
        // Starts from the current position so that two numbers keep z: [3, 4] on (1, 2, 5) gives
        // (3, 4, 5).
        Vec3 p = n->GetLocalPosition();
        if (!FieldCodec<Vec3>::Read(p, *it, ctx)) return false;
        n->SetLocalPosition(p);
    }
    if (auto it = j.find("rotation"); it != j.end() && !it->is_null()) {
        auto step = ctx.Enter("rotation");
        if (it->is_number()) {
            float degrees = 0;
            if (!FieldCodec<float>::Read(degrees, *it, ctx)) return false;
            n->SetLocalRotation(degrees);
        } else {
            Vec3 e = n->GetLocalEulerAngles();
            // The size is checked here because the Vec3 reader would also take two numbers.
            if (!it->is_array() || it->size() != 3) return ctx.Fail("expected degrees or [x, y, z], got " + it->dump());
            if (!FieldCodec<Vec3>::Read(e, *it, ctx)) return false;
            n->SetLocalEulerAngles(e);
        }
    }
    if (auto it = j.find("scale"); it != j.end() && !it->is_null()) {
        auto step = ctx.Enter("scale");
        // A single 2 sets all three axes to 2, while [2, 2] leaves z as it was.
        if (it->is_number()) {
            float s = 1;
            if (!FieldCodec<float>::Read(s, *it, ctx)) return false;
            n->SetLocalScale({s, s, s});
        } else {
            Vec3 s = n->GetLocalScale();
            if (!FieldCodec<Vec3>::Read(s, *it, ctx)) return false;
            n->SetLocalScale(s);
        }
    }
    return true;
}

bool ReadLayer(Node* n, const Json& v, LoadContext& ctx) {
    if (v.is_string()) {
        int layer = Layers::NameToLayer(v.get<std::string>());
        if (layer < 0) return ctx.Fail("unknown layer " + DumpJson(v));
        n->layer = layer;
        return true;
    }
    int layer = 0;
    // The integer reader accepts 8 and 8.0 but refuses 8.5; the check below then narrows the value
    // to the 32 layers.
    if (!FieldCodec<int>::Read(layer, v, ctx)) return false;
    if (layer < 0 || layer > 31) return ctx.Fail("a layer is 0..31, not " + DumpJson(v));
    n->layer = layer;
    return true;
}

bool ReadOverrides(Node* instanceRoot, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected {\"Child/Path\": {…}}, got " + DumpJson(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto step = ctx.Enter(it.key());
        // The path is searched from the instance root, whichever file the node came from, so nodes
        // of a nested prefab are named by their longer path.
        Node* target = instanceRoot->Find(it.key());
        if (!target) return ctx.Fail("no node " + it.key() + " in the instance of " + instanceRoot->name);
        if (!ApplyNode(target, *it, ctx, Mode::Override)) return false;
    }
    return true;
}

bool ApplyNode(Node* n, const Json& j, LoadContext& ctx, Mode mode) {
    if (!j.is_object()) return ctx.Fail("a node must be an object, not " + DumpJson(j));
    // Every key is checked before the first one is applied. "prefab" is let through on an instance
    // because BuildInstance has already used it, and "comment" is accepted but not read.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto k : kNodeKeys) known = known || it.key() == k;
        bool allowed = known && (mode == Mode::Instance || (it.key() != "prefab" && it.key() != "overrides"));
        if (!allowed) {
            auto step = ctx.Enter(it.key());
            return ctx.Fail(known ? "\"" + it.key() + "\" is not allowed here" : "unknown node key " + it.key());
        }
    }
    // An absent or null key counts as success and leaves the text unchanged.
    auto text = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return true;
        auto step = ctx.Enter(key);
        return FieldCodec<std::string>::Read(out, *it, ctx);
    };
    if (!text("name", n->name) || !text("tag", n->tag)) return false;
    if (auto it = j.find("layer"); it != j.end() && !it->is_null()) {
        auto step = ctx.Enter("layer");
        if (!ReadLayer(n, *it, ctx)) return false;
    }
    if (auto it = j.find("active"); it != j.end() && !it->is_null()) {
        auto step = ctx.Enter("active");
        bool active = true;
        if (!FieldCodec<bool>::Read(active, *it, ctx)) return false;
        n->SetActive(active);
    }
    if (!ReadTransform(n, j, ctx)) return false;
    if (auto it = j.find("rect"); it != j.end() && !it->is_null()) {
        auto step = ctx.Enter("rect");
        if (!ReadRect(n, *it, ctx)) return false;
    }
    if (auto it = j.find("components"); it != j.end() && !it->is_null()) {
        auto step = ctx.Enter("components");
        if (!it->is_array()) return ctx.Fail("expected a list of components, got " + it->dump());
        for (size_t i = 0; i < it->size(); ++i) {
            auto index = ctx.Enter(i);
            if (!ReadComponent(n, (*it)[i], ctx, mode != Mode::Plain)) return false;
        }
    }
    if (auto it = j.find("children"); it != j.end() && !it->is_null()) {
        auto step = ctx.Enter("children");
        if (!it->is_array()) return ctx.Fail("expected a list of nodes, got " + it->dump());
        for (size_t i = 0; i < it->size(); ++i) {
            auto index = ctx.Enter(i);
            // The child joins its parent only once its own subtree is complete. Instances and
            // overrides come here too, so these children are added to the ones from the prefab and
            // replace none of them.
            auto child = NodeLoader::BuildNode((*it)[i], ctx, false);
            if (!child) return false;
            n->AddChild(std::move(child));
        }
    }
    // Applied last, so a path can also name a child that the same entry has just appended.
    if (auto it = j.find("overrides"); it != j.end() && !it->is_null()) {
        auto step = ctx.Enter("overrides");
        if (!ReadOverrides(n, *it, ctx)) return false;
    }
    return true;
}

// Expects the "prefab" key to be present, which BuildNode checks. The prefab's own file scope has
// closed by the time ApplyNode runs, so "@" in the entry's keys means the file holding the
// instance, not the prefab.
std::unique_ptr<Node> BuildInstance(const Json& j, LoadContext& ctx, bool fileRoot) {
    std::unique_ptr<Node> root;
    {
        auto step = ctx.Enter("prefab");
        const Json& ref = j["prefab"];
        if (!ref.is_string()) {
            ctx.Fail("expected a prefab path, got " + DumpJson(ref));
            return nullptr;
        }
        std::string path = ref.get<std::string>();
        std::string error;
        auto prefab = Resources::LoadPrefab(path, &error);
        if (!prefab) {
            ctx.Fail("cannot load prefab " + path + ": " + error);
            return nullptr;
        }
        root = prefab->Build(ctx);
        if (!root) return nullptr;
    }
    // Has to come before ApplyNode, since each fixup deferred there copies ctx.root.
    if (fileRoot) ctx.root = root.get();
    if (!ApplyNode(root.get(), j, ctx, Mode::Instance)) return nullptr;
    return root;
}

}  // namespace

std::unique_ptr<Node> NodeLoader::BuildNode(const Json& j, LoadContext& ctx, bool fileRoot) {
    if (!j.is_object()) {
        ctx.Fail("a node must be an object, not " + DumpJson(j));
        return nullptr;
    }
    if (j.contains("prefab")) return BuildInstance(j, ctx, fileRoot);
    auto node = Node::CreateDetached("Node");
    // For "Mirelo/Prefabs/SuccessView" the last slash is at 14, so the name starts at 15. Without
    // a slash, npos + 1 wraps to 0 and the whole path is used. A "name" key replaces this later.
    if (fileRoot) {
        // An unnamed prefab root takes its file's name, as the editor would.
        node->name = ctx.File().substr(ctx.File().find_last_of('/') + 1);
        ctx.root = node.get();
    }
    if (!ApplyNode(node.get(), j, ctx, Mode::Plain)) return nullptr;
    return node;
}

bool NodeLoader::BuildScene(const std::string& path, const Json& j, std::vector<std::unique_ptr<Node>>& roots,
                            std::string& error) {
    LoadContext ctx(path);
    std::vector<Node*> rootList;
    // Fixups keep this pointer rather than a copy of the list, so a reference in the first root
    // can find a root built after it.
    ctx.sceneRoots = &rootList;
    const Json* nodes = &j;
    std::optional<LoadContext::PathScope> step;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "name" && it.key() != "children" && it.key() != "comment") {
                auto key = ctx.Enter(it.key());
                ctx.Fail("unknown scene key " + it.key());
                error = ctx.Error();
                return false;
            }
        // Static because `nodes` still points to it after this block ends; a scene object without
        // "children" loads as an empty scene.
        static const Json empty = Json::array();
        auto it = j.find("children");
        nodes = it == j.end() ? &empty : &*it;
        step.emplace(ctx, "children");
    }
    if (!nodes->is_array()) {
        ctx.Fail("a scene is {\"name\": …, \"children\": [nodes…]} or a list of nodes");
        error = ctx.Error();
        return false;
    }
    std::vector<std::unique_ptr<Node>> built;
    for (size_t i = 0; i < nodes->size(); ++i) {
        auto index = ctx.Enter(i);
        auto node = BuildNode((*nodes)[i], ctx, false);
        if (!node) break;
        rootList.push_back(node.get());
        built.push_back(std::move(node));
    }
    step.reset();
    // Failed() is tested first so that no fixup runs on a partly built scene, where its raw
    // pointers may name freed nodes.
    if (ctx.Failed() || !ctx.RunFixups()) {
        error = ctx.Error();
        return false;
    }
    // The caller's list is replaced only on success and stays untouched on failure.
    roots = std::move(built);
    return true;
}
