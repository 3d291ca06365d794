/*
 * Folds the bytes of the method pointer, its class and the target handle's index and generation
 * into one hash, matching what equality compares.
 */
#include "game/frame/TTListenerSelector.h"

#include <functional>
#include <string_view>

size_t TTListenerSelector::HashCode() const {
    size_t h = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(methodKey_.data()), methodKey_.size()));
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(methodType_.hash_code());
    mix(target_.Handle().index);
    mix(target_.Handle().generation);
    return h;
}
