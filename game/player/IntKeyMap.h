#pragma once
// A map keyed by a 32-bit int that is stored as a JSON object with decimal keys ({"1":true,"10005":false}),
// the form every int-keyed map of the player record takes. A key that is not a decimal int32 fails the read.
#include "engine/platform/Json.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <string>

template <class V>
class IntKeyMap : public std::map<int32_t, V> {
public:
    using std::map<int32_t, V>::map;
};

namespace nlohmann {

template <class V>
struct adl_serializer<IntKeyMap<V>> {
    template <class BasicJsonType>
    static void to_json(BasicJsonType& j, const IntKeyMap<V>& map) {
        j = BasicJsonType::object();
        for (const auto& [key, value] : map) j[std::to_string(key)] = value;
    }
    template <class BasicJsonType>
    static void from_json(const BasicJsonType& j, IntKeyMap<V>& map) {
        if (!j.is_object())
            throw detail::type_error::create(302, std::string("an int-keyed map must be an object, not ") + j.type_name(),
                                             &j);
        map.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& text = it.key();
            int32_t key = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size())
                throw detail::other_error::create(501, "a map key must be a decimal number", &j);
            V value{};
            JsonReadNamed(text, [&] { JsonGetChecked(it.value(), value); });
            map.emplace(key, std::move(value));
        }
    }
};

}  // namespace nlohmann
