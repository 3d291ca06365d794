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
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <stdexcept>
#include <utility>
#include <vector>

using Json = nlohmann::ordered_json;

// ---- records ----------------------------------------------------------------------------------

// A field named like a C++ keyword is declared with a trailing underscore (union_) and keeps the
// plain name ("union") as its key. On read, a missing key or a null value keeps the default.
constexpr std::string_view JsonFieldKey(std::string_view fieldName) {
    return fieldName.ends_with('_') ? fieldName.substr(0, fieldName.size() - 1) : fieldName;
}

// A value that does not fit its field: the message names the field's path ("lineHints.points.x: ...").
struct JsonFieldError : std::runtime_error {
    explicit JsonFieldError(const std::string& what, bool named = false) : std::runtime_error(what), named(named) {}
    bool named;   // the message begins with the field's path
};

// Numbers are checked before they are converted: a value outside the field's type (1e20 into an int32,
// 1e300 into a float, -1 into an unsigned) or not finite is an error, never a wrapped or undefined value.
template <class T, class BasicJsonType>
bool JsonNumberFits(const BasicJsonType& j) {
    using Limits = std::numeric_limits<T>;
    if (j.is_number_float()) {
        const double d = *j.template get_ptr<const typename BasicJsonType::number_float_t*>();
        if (!std::isfinite(d)) return false;
        if constexpr (std::is_floating_point_v<T>) return std::fabs(d) <= static_cast<double>(Limits::max());
        // Below max + 1 (a power of two, exact as a double, unlike max itself for 64 bits).
        else return d >= static_cast<double>(Limits::min()) && d < static_cast<double>(Limits::max() / 2 + 1) * 2.0;
    }
    if constexpr (std::is_integral_v<T>) {
        if (j.is_number_integer() && !j.is_number_unsigned()) {
            const std::int64_t v = *j.template get_ptr<const typename BasicJsonType::number_integer_t*>();
            return std::in_range<T>(v);
        }
        if (j.is_number_unsigned()) {
            const std::uint64_t v = *j.template get_ptr<const typename BasicJsonType::number_unsigned_t*>();
            return std::in_range<T>(v);
        }
    }
    return true;   // other types: the conversion itself decides
}

template <class BasicJsonType, class T>
void JsonGetChecked(const BasicJsonType& j, T& out) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
        if (j.is_number() && !JsonNumberFits<T>(j))
            throw JsonFieldError("the number " + j.dump() + " does not fit here");
    j.get_to(out);
}

// Runs `read` for the field `key`, naming the key in any error it raises.
template <class Read>
void JsonReadNamed(std::string_view key, Read read) {
    try {
        read();
    } catch (const JsonFieldError& e) {
        throw JsonFieldError(std::string(key) + (e.named ? "." : ": ") + e.what(), true);
    } catch (const std::exception& e) {
        throw JsonFieldError(std::string(key) + ": " + e.what(), true);
    }
}

#define MIRELO_JSON_FIELD_TO(field) mireloJson[std::string(JsonFieldKey(#field))] = mireloRecord.field;
#define MIRELO_JSON_FIELD_FROM(field)                                                         \
    if (auto mireloIt = mireloJson.find(std::string(JsonFieldKey(#field)));                   \
        mireloIt != mireloJson.end() && !mireloIt->is_null())                                 \
        JsonReadNamed(JsonFieldKey(#field), [&] { JsonGetChecked(*mireloIt, mireloRecord.field); });
// Field by field: a field that does not read keeps its value and its key is added to mireloDamaged.
#define MIRELO_JSON_FIELD_EACH(field)                                                         \
    if (auto mireloIt = mireloJson.find(std::string(JsonFieldKey(#field)));                   \
        mireloIt != mireloJson.end() && !mireloIt->is_null()) {                               \
        try {                                                                                 \
            auto mireloValue = mireloRecord.field;                                            \
            JsonGetChecked(*mireloIt, mireloValue);                                           \
            mireloRecord.field = std::move(mireloValue);                                      \
        } catch (const std::exception& mireloError) {                                         \
            mireloDamaged.push_back(std::string(JsonFieldKey(#field)) + ": " + mireloError.what()); \
        }                                                                                     \
    }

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
    }                                                                                                   \
    inline void JsonReadEachField(const Json& mireloJson, Type& mireloRecord,                           \
                                  std::vector<std::string>& mireloDamaged) {                            \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(MIRELO_JSON_FIELD_EACH, __VA_ARGS__))                  \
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
    if (j.is_number_integer()) {
        // Enums have a fixed underlying type, so any value of it is defined; larger ones are not.
        if (!JsonNumberFits<std::underlying_type_t<E>>(j))
            throw JsonFieldError("the enum value " + j.dump() + " is out of range");
        return static_cast<E>(j.template get<std::int64_t>());
    }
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
        if (j.is_null()) {
            value.reset();
        } else {
            T read{};
            JsonGetChecked(j, read);
            value = std::move(read);
        }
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
                if (ec == std::errc() && end == text.data() + text.size() && !text.empty() &&
                    std::in_range<std::underlying_type_t<E>>(number))
                    key = static_cast<E>(number);
            }
            if (!key) throw detail::other_error::create(501, "unknown enum name \"" + it.key() + "\"", &j);
            V value{};
            JsonReadNamed(it.key(), [&] { JsonGetChecked(it.value(), value); });
            map.emplace(*key, std::move(value));
        }
    }
};

// Lists of numbers are checked number by number, as fields are.
template <class T, class Alloc>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
struct adl_serializer<std::vector<T, Alloc>> {
    template <class BasicJsonType>
    static void to_json(BasicJsonType& j, const std::vector<T, Alloc>& list) {
        j = BasicJsonType::array();
        for (const T& value : list) j.push_back(value);
    }
    template <class BasicJsonType>
    static void from_json(const BasicJsonType& j, std::vector<T, Alloc>& list) {
        if (!j.is_array())
            throw detail::type_error::create(302, std::string("a list must be an array, not ") + j.type_name(), &j);
        list.clear();
        for (const auto& item : j) {
            T value{};
            JsonGetChecked(item, value);
            list.push_back(value);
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

// Reads a record field by field (a record declared with MIRELO_JSON_RECORD): a field of the wrong type
// or out of range keeps the value `out` had and is listed in `damaged` ("level: ..."). False, with
// `error`, only when the text does not read as JSON or is not an object.
template <class T>
bool FromJsonTextEachField(std::string_view text, T& out, std::vector<std::string>& damaged, std::string* error,
                           std::string_view source = {}) {
    Json json;
    if (!ParseJson(text, json, error, source)) return false;
    if (!json.is_object()) {
        if (error) *error = (source.empty() ? "" : std::string(source) + ": ") + "not an object but " + json.type_name();
        return false;
    }
    JsonReadEachField(json, out, damaged);
    return true;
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
