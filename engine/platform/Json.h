#pragma once
// JSON conventions for the game's records, on nlohmann::ordered_json so fields keep declaration order.
//
//   struct Reward { int64_t coins = 0; std::optional<std::string> skin; std::map<ItemType, int> items; };
//   MIRELO_JSON_RECORD(Reward, coins, skin, items)          // after the struct, at namespace scope
//   MIRELO_JSON_ENUM(ItemType, {ItemType_HINT, "HINT"}, {ItemType_SKIP, "SKIP"})
//
// Records: written in declaration order; a key missing on read keeps the record's default;
//          reading anything but an object into a record is an error.
// Optionals: written as null when empty; null or a missing key reads as empty.
// Enums: written by name. An unknown name FAILS the read (it never turns into the first member);
//        a value with no name in the table is written as its number, and numbers read back as such.
// Enum-keyed maps (std::map<E, V> with E listed by MIRELO_JSON_ENUM): objects keyed by member name,
//        {"HINT": 1}; an unlisted value is keyed by its number ("42"); an unknown name fails the read.
// Errors surface as exceptions only inside nlohmann calls; ParseJson / FromJsonText catch them all.
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

using Json = nlohmann::ordered_json;

// ---- records ----------------------------------------------------------------------------------

// A field named like a C++ keyword is declared with a trailing underscore (union_) and keeps the
// plain name ("union") as its key. On read, a missing key or a null value keeps the default.
constexpr std::string_view JsonFieldKey(std::string_view fieldName) {
    return fieldName.ends_with('_') ? fieldName.substr(0, fieldName.size() - 1) : fieldName;
}

#define MIRELO_JSON_FIELD_TO(field) mireloJson[std::string(JsonFieldKey(#field))] = mireloRecord.field;
#define MIRELO_JSON_FIELD_FROM(field)                                                         \
    if (auto mireloIt = mireloJson.find(std::string(JsonFieldKey(#field)));                   \
        mireloIt != mireloJson.end() && !mireloIt->is_null())                                 \
        mireloIt->get_to(mireloRecord.field);

#define MIRELO_JSON_RECORD(Type, ...)                                                                   \
    template <typename BasicJsonType,                                                                   \
              std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>         \
    inline void to_json(BasicJsonType& mireloJson, const Type& mireloRecord) {                          \
        mireloJson = BasicJsonType::object();                                                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(MIRELO_JSON_FIELD_TO, __VA_ARGS__))                    \
    }                                                                                                   \
    template <typename BasicJsonType,                                                                   \
              std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>         \
    inline void from_json(const BasicJsonType& mireloJson, Type& mireloRecord) {                        \
        if (!mireloJson.is_object())                                                                    \
            throw nlohmann::detail::type_error::create(                                                 \
                302, std::string("a " #Type " must be an object, not ") + mireloJson.type_name(),       \
                &mireloJson);                                                                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(MIRELO_JSON_FIELD_FROM, __VA_ARGS__))                  \
    }

// ---- enums ------------------------------------------------------------------------------------

// The macro defines JsonEnumNames(E) (found by argument-dependent lookup) plus to_json/from_json.
#define MIRELO_JSON_ENUM(Enum, ...)                                                                     \
    inline std::span<const std::pair<Enum, const char*>> JsonEnumNames(Enum) {                          \
        static const std::pair<Enum, const char*> mireloTable[] = {__VA_ARGS__};                        \
        return mireloTable;                                                                             \
    }                                                                                                   \
    template <typename BasicJsonType,                                                                   \
              std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>         \
    inline void to_json(BasicJsonType& mireloJson, const Enum& mireloValue) {                           \
        if (const char* name = JsonEnumName(mireloValue))                                               \
            mireloJson = name;                                                                          \
        else                                                                                            \
            mireloJson = static_cast<std::int64_t>(mireloValue);                                        \
    }                                                                                                   \
    template <typename BasicJsonType,                                                                   \
              std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>         \
    inline void from_json(const BasicJsonType& mireloJson, Enum& mireloValue) {                         \
        mireloValue = JsonEnumFromJson<Enum>(mireloJson);                                               \
    }

template <class E>
concept JsonNamedEnum = std::is_enum_v<E> && requires(E e) { JsonEnumNames(e); };

// The member's name, or nullptr when the table does not list the value.
template <JsonNamedEnum E>
const char* JsonEnumName(E value) {
    for (const auto& [member, name] : JsonEnumNames(value))
        if (member == value) return name;
    return nullptr;
}

template <JsonNamedEnum E>
std::optional<E> JsonEnumFromName(std::string_view name) {
    for (const auto& [member, memberName] : JsonEnumNames(E{}))
        if (name == memberName) return member;
    return std::nullopt;
}

template <JsonNamedEnum E, class BasicJsonType>
E JsonEnumFromJson(const BasicJsonType& j) {
    if (j.is_number_integer()) return static_cast<E>(j.template get<std::int64_t>());
    if (j.is_string()) {
        const auto& name = j.template get_ref<const typename BasicJsonType::string_t&>();
        if (auto value = JsonEnumFromName<E>(name)) return *value;
        throw nlohmann::detail::other_error::create(501, "unknown enum name \"" + name + "\"", &j);
    }
    throw nlohmann::detail::type_error::create(302, std::string("an enum must be a name, not ") + j.type_name(),
                                               &j);
}

namespace nlohmann {

template <class T>
struct adl_serializer<std::optional<T>> {
    template <class BasicJsonType>
    static void to_json(BasicJsonType& j, const std::optional<T>& value) {
        if (value)
            j = *value;
        else
            j = nullptr;
    }
    template <class BasicJsonType>
    static void from_json(const BasicJsonType& j, std::optional<T>& value) {
        if (j.is_null())
            value.reset();
        else
            value = j.template get<T>();
    }
};

template <class E, class V, class Compare, class Alloc>
    requires JsonNamedEnum<E>
struct adl_serializer<std::map<E, V, Compare, Alloc>> {
    template <class BasicJsonType>
    static void to_json(BasicJsonType& j, const std::map<E, V, Compare, Alloc>& map) {
        j = BasicJsonType::object();
        for (const auto& [key, value] : map) {
            const char* name = JsonEnumName(key);
            j[name ? std::string(name) : std::to_string(static_cast<std::int64_t>(key))] = value;
        }
    }
    template <class BasicJsonType>
    static void from_json(const BasicJsonType& j, std::map<E, V, Compare, Alloc>& map) {
        if (!j.is_object())
            throw detail::type_error::create(302, std::string("an enum map must be an object, not ") + j.type_name(),
                                             &j);
        map.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto key = JsonEnumFromName<E>(it.key());
            if (!key) {
                std::int64_t number = 0;
                const std::string& text = it.key();
                auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
                if (ec == std::errc() && end == text.data() + text.size() && !text.empty())
                    key = static_cast<E>(number);
            }
            if (!key) throw detail::other_error::create(501, "unknown enum name \"" + it.key() + "\"", &j);
            map.emplace(*key, it.value().template get<V>());
        }
    }
};

}  // namespace nlohmann

// ---- text -------------------------------------------------------------------------------------

// Every JSON text from outside the program (stored records, settings, tables, templates, replay lines,
// SDK callback arguments, server replies and requests) is read through ParseJson. Before the parser
// (and anything recursive: copies, conversions, dumps) sees the text, one flat scan checks it against
// these limits; past a limit the text is unreadable and the error names the limit.
struct JsonLimits {
    std::size_t maxBytes = std::size_t{8} << 20;  // whole text
    std::size_t maxDepth = 64;                     // arrays and objects nested in each other
    std::size_t maxKeys = 10000;                   // keys in any one object (objects search linearly)
};

// Why `text` is past a limit, or "" when it is inside them all. The reason never quotes the text.
std::string JsonLimitError(std::string_view text, const JsonLimits& limits = {});

// Never throws; on failure `out` is left unchanged and `error` (if given) says why, starting with
// "<source>: " when a source (a file name, "reply from /path", ...) is given.
//   Json reply;  std::string error;
//   if (!ParseJson(body, reply, &error, "reply from /login")) Log::Error(error);
bool ParseJson(std::string_view text, Json& out, std::string* error, std::string_view source = {},
               const JsonLimits& limits = {});

// Never throws; `out` is replaced only when the whole text reads as a T.
template <class T>
bool FromJsonText(std::string_view text, T& out, std::string* error, std::string_view source = {},
                  const JsonLimits& limits = {}) {
    Json json;
    if (!ParseJson(text, json, error, source, limits)) return false;
    try {
        out = json.get<T>();
        return true;
    } catch (const std::exception& e) {
        if (error) *error = source.empty() ? std::string(e.what()) : std::string(source) + ": " + e.what();
        return false;
    }
}

// Compact text (or indented when indent >= 0). Never throws: invalid UTF-8 in a string is replaced
// by U+FFFD. Use it instead of Json::dump for anything that may hold outside text.
std::string DumpJson(const Json& json, int indent = -1);

// The compact text of any value with a JSON form: the form the game stores.
template <class T>
std::string ToJsonText(const T& value) {
    try {
        return DumpJson(Json(value));
    } catch (const std::exception&) {
        return "null";
    }
}
