#pragma once
// JSON form of the configuration records, on the conventions of engine/platform/Json.h:
// fields written in declaration order under their own names; on read a missing key, or a null
// value (the tables' "no value"), keeps the field's default and unknown keys are ignored.
// A field whose name is a C++ keyword is declared with a trailing underscore (union_) and keeps
// the plain name ("union") as its key.
#include "engine/platform/Json.h"

#include <string>
#include <string_view>

constexpr std::string_view ConfigJsonKey(std::string_view fieldName) {
    return fieldName.ends_with('_') ? fieldName.substr(0, fieldName.size() - 1) : fieldName;
}

#define MIRELO_CONFIG_FIELD_TO(field) mireloJson[std::string(ConfigJsonKey(#field))] = mireloRecord.field;
#define MIRELO_CONFIG_FIELD_FROM(field)                                                       \
    if (auto mireloIt = mireloJson.find(std::string(ConfigJsonKey(#field)));                  \
        mireloIt != mireloJson.end() && !mireloIt->is_null())                                 \
        mireloIt->get_to(mireloRecord.field);

#define MIRELO_CONFIG_RECORD(Type, ...)                                                                 \
    template <typename BasicJsonType,                                                                   \
              std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>         \
    inline void to_json(BasicJsonType& mireloJson, const Type& mireloRecord) {                          \
        mireloJson = BasicJsonType::object();                                                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(MIRELO_CONFIG_FIELD_TO, __VA_ARGS__))                  \
    }                                                                                                   \
    template <typename BasicJsonType,                                                                   \
              std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>         \
    inline void from_json(const BasicJsonType& mireloJson, Type& mireloRecord) {                        \
        if (!mireloJson.is_object())                                                                    \
            throw nlohmann::detail::type_error::create(                                                 \
                302, std::string("a " #Type " must be an object, not ") + mireloJson.type_name(),       \
                &mireloJson);                                                                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(MIRELO_CONFIG_FIELD_FROM, __VA_ARGS__))                \
    }
