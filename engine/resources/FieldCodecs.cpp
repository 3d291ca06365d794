/*
 * Turns JSON values into component fields, reporting bad input through the LoadContext and
 * returning false. Plain values such as colours, sprites and prefabs are finished at once.
 * References to nodes and handler targets are only checked for form here; their lookup is queued
 * with ctx.Defer and fills the field when that step runs. The helpers in field_codec share the
 * wording of errors and the parsing of "@path" references.
 */
#include "engine/resources/FieldCodecs.h"

#include "engine/resources/Prefab.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"

#include <cctype>

namespace field_codec {

std::string Describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "a list";
        case Json::value_t::string: return "a string (" + DumpJson(j) + ")";
        case Json::value_t::boolean: return "a boolean (" + DumpJson(j) + ")";
        default: return "a number (" + DumpJson(j) + ")";
    }
}

// Returns the result of ctx.Fail, so a reader can report the mismatch and stop in one return
// statement.
bool Expected(const char* what, const Json& j, LoadContext& ctx) {
    return ctx.Fail(std::string("expected ") + what + ", got " + Describe(j));
}

// `out` needs room for maxCount floats. Entries beyond the list's length are left as they were, so
// callers preset their defaults; a failure part way through leaves the earlier entries written.
bool ReadFloats(const Json& j, size_t minCount, size_t maxCount, float* out, LoadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return Expected(what, j, ctx);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return Expected(what, j, ctx);
        const double d = j[i].get<double>();
        if (!InTemplateRange(d)) return ctx.Fail(std::string(what) + " with numbers from -1000000 to 1000000, got " + DumpJson(j));
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Splits at the first '#', and the path keeps its '@': "@Panel/Title#Text" gives path
// "@Panel/Title" and type "Text". Without a '#' the type comes back empty, which ResolveComponent
// takes as any type.
bool ParseReference(const Json& j, bool allowType, std::string& path, std::string& type, LoadContext& ctx) {
    if (!j.is_string() || j.get_ref<const std::string&>().empty() || j.get_ref<const std::string&>()[0] != '@')
        return Expected(allowType ? "a reference \"@path\" or \"@path#Type\"" : "a reference \"@path\"", j, ctx);
    const std::string& text = j.get_ref<const std::string&>();
    size_t hash = text.find('#');
    path = text.substr(0, hash);
    type = hash == std::string::npos ? std::string{} : text.substr(hash + 1);
    // A '#' is refused where no type is allowed, and also when nothing follows it.
    if (hash != std::string::npos && (!allowType || type.empty()))
        return ctx.Fail("expected a node reference \"@path\", got " + DumpJson(j));
    return true;
}

// With a type, the first component of exactly that type name decides the result; without one, the
// first that `accepts` approves is taken. Each nullptr return has already reported its error, so
// callers just pass the failure on.
Component* ResolveComponent(const std::string& path, const std::string& type,
                            const std::function<bool(Component*)>& accepts, LoadContext& ctx) {
    Node* node = ctx.ResolveNode(path);
    if (!node) {
        ctx.Fail("no node at " + path);
        return nullptr;
    }
    for (auto& c : node->Components()) {
        if (!type.empty() && c->TypeName() != type) continue;
        if (accepts(c.get())) return c.get();
        if (!type.empty()) {
            ctx.Fail(path + "#" + type + " is not the kind of component this field holds");
            return nullptr;
        }
    }
    ctx.Fail(type.empty() ? "no matching component on " + path : "no " + type + " on " + path);
    return nullptr;
}

}  // namespace field_codec

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

bool FieldCodec<Color>::Read(Color& out, const Json& j, LoadContext& ctx) {
    const char* what = "a colour [r, g, b, a] or \"#RRGGBB(AA)\"";
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return field_codec::Expected(what, j, ctx);
        int v[4] = {0, 0, 0, 255};
        // i steps through the digits in pairs after the '#', and i / 2 is the channel: "#FF8000"
        // gives 255, 128, 0 and keeps the preset alpha of 255.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return field_codec::Expected(what, j, ctx);
            v[i / 2] = hi * 16 + lo;
        }
        out = Color::Rgb255(v[0], v[1], v[2], v[3]);
        return true;
    }
    float v[4] = {0, 0, 0, 0};
    if (!field_codec::ReadFloats(j, 3, 4, v, ctx, what)) return false;
    size_t n = j.size();
    bool bytes = false;
    // One component above 1 makes the whole list count as 0 to 255: [255, 128, 0] is divided by
    // 255, while [1, 0.5, 0] is taken as it stands. A list such as [1, 1, 1] is therefore white,
    // not near black.
    for (size_t i = 0; i < n; ++i) bytes = bytes || v[i] > 1;
    float scale = bytes ? 255.f : 1.f;
    for (size_t i = 0; i < n; ++i)
        if (v[i] < 0 || v[i] > scale) return ctx.Fail("colour component out of range in " + DumpJson(j));
    // Set to the scale rather than 1, so the division below yields an opaque 1 in both ranges.
    if (n == 3) v[3] = scale;   // alpha is optional
    out = {v[0] / scale, v[1] / scale, v[2] / scale, v[3] / scale};
    return true;
}

bool FieldCodec<Ref<Node>>::Read(Ref<Node>& out, const Json& j, LoadContext& ctx) {
    std::string path, type;
    if (!field_codec::ParseReference(j, false, path, type, ctx)) return false;
    // The queued step writes through this pointer, so the field must stay at the same address
    // until the step has run. A missing node is reported then, not by this call.
    Ref<Node>* target = &out;
    ctx.Defer([target, path](LoadContext& c) {
        Node* node = c.ResolveNode(path);
        if (!node) return c.Fail("no node at " + path);
        *target = node;
        return true;
    });
    return true;
}

bool FieldCodec<std::shared_ptr<Sprite>>::Read(std::shared_ptr<Sprite>& out, const Json& j, LoadContext& ctx) {
    if (!j.is_string() || !j.get_ref<const std::string&>().starts_with("sprite:"))
        return field_codec::Expected("a sprite \"sprite:Atlas#name\"", j, ctx);
    // 7 is the length of the "sprite:" prefix; the rest is the key.
    std::string key = j.get<std::string>().substr(7);
    auto sprite = Resources::LoadSprite(key);
    if (!sprite) return ctx.Fail("unknown sprite " + key);
    out = std::move(sprite);
    return true;
}

bool FieldCodec<std::shared_ptr<Prefab>>::Read(std::shared_ptr<Prefab>& out, const Json& j, LoadContext& ctx) {
    if (!j.is_string() || !j.get_ref<const std::string&>().starts_with("prefab:"))
        return field_codec::Expected("a prefab \"prefab:Path/To/Prefab\"", j, ctx);
    std::string path = j.get<std::string>().substr(7);
    std::string error;
    auto prefab = Resources::LoadPrefab(path, &error);
    if (!prefab) return ctx.Fail("cannot load prefab " + path + ": " + error);
    // Assigned only after a successful load, so a failure leaves the field's previous prefab in
    // place.
    out = std::move(prefab);
    return true;
}

namespace {
// The nearest component of the type on the widget's node or its ancestors, else anywhere in the file.
Component* FindHandlerTarget(const std::string& type, LoadContext& ctx) {
    // The search starts at the widget's own node, so the closest match wins over one higher up.
    for (Node* n = ctx.node; n; n = n->Parent())
        for (auto& c : n->Components())
            if (c->TypeName() == type) return c.get();
    Component* found = nullptr;
    ctx.WalkFile([&](Node* n) {
        // Testing !found keeps the first match when a node holds several components of the type.
        for (auto& c : n->Components())
            if (!found && c->TypeName() == type) found = c.get();
        return !found;
    });
    return found;
}
}  // namespace

// Reads a list of handler calls in two stages. Keys, component type and method are checked now
// against the reflection data, which needs no nodes; the component instance to call is found in a
// deferred step.
bool FieldCodec<UIEvent>::Read(UIEvent& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) return field_codec::Expected("a list of {\"component\", \"method\"} calls", j, ctx);
    out.persistent.clear();
    // Sized once up front, since each deferred step reaches its call by index through the event.
    // The event must stay in place, and its list must not shrink, until those steps have run.
    out.persistent.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        auto step = ctx.Enter(i);
        const Json& call = j[i];
        if (!call.is_object()) return field_codec::Expected("{\"component\": …, \"method\": …}", call, ctx);
        // An unknown key is an error, so a misspelt "target" fails the load instead of silently
        // falling back to the search by type.
        for (auto it = call.begin(); it != call.end(); ++it)
            if (it.key() != "component" && it.key() != "method" && it.key() != "target") {
                auto key = ctx.Enter(it.key());
                return ctx.Fail("unknown key in a handler call");
            }
        auto component = call.find("component");
        auto method = call.find("method");
        if (component == call.end() || !component->is_string())
            return ctx.Fail("a handler call needs \"component\": \"TypeName\"");
        if (method == call.end() || !method->is_string()) return ctx.Fail("a handler call needs \"method\": \"Name\"");
        std::string type = component->get<std::string>(), name = method->get<std::string>();
        const TypeInfo* info = Reflection::Find(type);
        if (!info) {
            auto key = ctx.Enter("component");
            return ctx.Fail("unknown component type " + type);
        }
        const HandlerInfo* handler = info->FindHandler(name);
        if (!handler) {
            auto key = ctx.Enter("method");
            return ctx.Fail(type + " has no handler " + name);
        }
        std::string targetPath, targetType;
        if (auto target = call.find("target"); target != call.end()) {
            auto key = ctx.Enter("target");
            // The target names only a node; which component on it is meant comes from "component",
            // so "#Type" is refused here.
            if (!field_codec::ParseReference(*target, false, targetPath, targetType, ctx)) return false;
        }
        PersistentCall& pc = out.persistent[i];
        pc.component = type;
        pc.method = name;
        pc.invoke = handler->invoke;
        UIEvent* event = &out;
        ctx.Defer([event, i, type, name, targetPath](LoadContext& c) {
            Component* target = nullptr;
            // A parsed path starts with '@', so an empty one means no target was given. An
            // explicit target has no fallback: if its node lacks the component, the step fails.
            if (!targetPath.empty()) {
                // The type name alone settles the match, so the filter accepts everything.
                target = field_codec::ResolveComponent(targetPath, type, [](Component*) { return true; }, c);
                if (!target) return false;
            } else {
                target = FindHandlerTarget(type, c);
                if (!target) return c.Fail("no " + type + " in this file to handle " + name);
            }
            event->persistent[i].target = target;
            return true;
        });
    }
    return true;
}
