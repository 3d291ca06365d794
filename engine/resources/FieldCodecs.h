#pragma once
// How a file's JSON value becomes a component field. Specialise FieldCodec<T> for a new value
// type: `static bool Read(T& out, const Json& j, LoadContext& ctx)`, calling ctx.Fail(...) on a
// wrong value. The loader skips null values, so null leaves a field as it is.
//
//   bool, int, int64_t, unsigned …   numbers (integers must be whole and in range)
//   float, double                    numbers
//   std::string                      strings
//   Vec2 [x,y]   Vec3 [x,y] or [x,y,z] ([x,y] keeps z)
//   Color        [r,g,b(,a)] 0..1, or 0..255 when any component is above 1; "#RRGGBB(AA)"
//   enums        numbers, or member names for enums listed with MIRELO_JSON_ENUM
//   std::vector<T>                   lists
//   Ref<Node>    "@Panel/Reward" from the file root, "@" the root, "@." the component's own node
//   Ref<T>       "@Panel/Reward#Text", or "@Panel/Reward" for the first T on that node
//   std::shared_ptr<Sprite>          "sprite:Mirelo/UI#white"
//   std::shared_ptr<Prefab>          "prefab:Mirelo/Prefabs/Diamond"
//   UIEvent      [{"component": "StartScene", "method": "PlayClicked", "target": "@Optional/Path"}]
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/UIEvent.h"
#include "engine/platform/Json.h"
#include "engine/resources/LoadContext.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

struct Sprite;
class Prefab;

template <class T, class Enable = void>
struct FieldCodec;

namespace field_codec {
// "a string", "an array", … for messages.
std::string Describe(const Json& j);
bool Expected(const char* what, const Json& j, LoadContext& ctx);
bool ReadFloats(const Json& j, size_t minCount, size_t maxCount, float* out, LoadContext& ctx, const char* what);
// Template numbers (positions, sizes, angles, speeds) are small: a huge one is a mistake, and it would
// reach the physics and the renderer as infinity or lose all precision there.
inline bool InTemplateRange(double d) { return d >= -1e6 && d <= 1e6; }
// Splits "@path#Type" and checks the form; false (with ctx.Fail) on a malformed reference.
bool ParseReference(const Json& j, bool allowType, std::string& path, std::string& type, LoadContext& ctx);
// The component named by "@path#Type" or the first one `accepts` takes on the node at "@path".
Component* ResolveComponent(const std::string& path, const std::string& type,
                            const std::function<bool(Component*)>& accepts, LoadContext& ctx);
}  // namespace field_codec

template <>
struct FieldCodec<bool> {
    static bool Read(bool& out, const Json& j, LoadContext& ctx) {
        if (!j.is_boolean()) return field_codec::Expected("true or false", j, ctx);
        out = j.get<bool>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(T& out, const Json& j, LoadContext& ctx) {
        if (j.is_number_unsigned()) {
            auto v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return ctx.Fail("number out of range");
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                return ctx.Fail("number out of range");
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (d != std::floor(d)) return ctx.Fail("expected a whole number, got " + DumpJson(j));
            if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
                d >= static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0)
                return ctx.Fail("number out of range");
            out = static_cast<T>(d);
            return true;
        }
        return field_codec::Expected("a whole number", j, ctx);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(T& out, const Json& j, LoadContext& ctx) {
        if (!j.is_number()) return field_codec::Expected("a number", j, ctx);
        const double d = j.get<double>();
        if (!field_codec::InTemplateRange(d))
            return ctx.Fail("expected a number from -1000000 to 1000000, got " + DumpJson(j));
        out = static_cast<T>(d);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(std::string& out, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) return field_codec::Expected("a string", j, ctx);
        out = j.get<std::string>();
        return true;
    }
};

template <>
struct FieldCodec<Vec2> {
    static bool Read(Vec2& out, const Json& j, LoadContext& ctx) {
        float v[2];
        if (!field_codec::ReadFloats(j, 2, 2, v, ctx, "[x, y]")) return false;
        out = {v[0], v[1]};
        return true;
    }
};

template <>
struct FieldCodec<Vec3> {
    static bool Read(Vec3& out, const Json& j, LoadContext& ctx) {
        float v[3] = {0, 0, out.z};
        if (!field_codec::ReadFloats(j, 2, 3, v, ctx, "[x, y] or [x, y, z]")) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
};

template <>
struct FieldCodec<Color> {
    static bool Read(Color& out, const Json& j, LoadContext& ctx);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(E& out, const Json& j, LoadContext& ctx) {
        if constexpr (JsonNamedEnum<E>) {
            if (j.is_string()) {
                auto v = JsonEnumFromName<E>(j.get<std::string>());
                if (!v) return ctx.Fail("unknown name " + DumpJson(j));
                out = *v;
                return true;
            }
        }
        std::underlying_type_t<E> raw{};
        if (!j.is_number()) return field_codec::Expected("a number", j, ctx);
        if (!FieldCodec<std::underlying_type_t<E>>::Read(raw, j, ctx)) return false;
        out = static_cast<E>(raw);
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(std::vector<T>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) return field_codec::Expected("a list", j, ctx);
        // Sized first: fixups of element references keep pointing at stable elements.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (j[i].is_null()) continue;
            auto step = ctx.Enter(i);
            if constexpr (std::is_same_v<T, bool>) {
                bool v = false;
                if (!FieldCodec<bool>::Read(v, j[i], ctx)) return false;
                out[i] = v;
            } else {
                if (!FieldCodec<T>::Read(out[i], j[i], ctx)) return false;
            }
        }
        return true;
    }
};

template <>
struct FieldCodec<Ref<Node>> {
    static bool Read(Ref<Node>& out, const Json& j, LoadContext& ctx);
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool Read(Ref<T>& out, const Json& j, LoadContext& ctx) {
        std::string path, type;
        if (!field_codec::ParseReference(j, true, path, type, ctx)) return false;
        Ref<T>* target = &out;
        ctx.Defer([target, path, type](LoadContext& c) {
            Component* found = field_codec::ResolveComponent(
                path, type, [](Component* comp) { return dynamic_cast<T*>(comp) != nullptr; }, c);
            if (!found) return false;
            *target = dynamic_cast<T*>(found);
            return true;
        });
        return true;
    }
};

template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static bool Read(std::shared_ptr<Sprite>& out, const Json& j, LoadContext& ctx);
};

template <>
struct FieldCodec<std::shared_ptr<Prefab>> {
    static bool Read(std::shared_ptr<Prefab>& out, const Json& j, LoadContext& ctx);
};

template <>
struct FieldCodec<UIEvent> {
    static bool Read(UIEvent& out, const Json& j, LoadContext& ctx);
};
