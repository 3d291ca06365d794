/*
 * Holds the process-wide table from type name to TypeInfo, which Register fills through Add. Find
 * looks a type up there, and Create runs the factory of the entry it finds. An unknown name gives
 * null and leaves no entry behind, since only Add inserts.
 */
#include "engine/resources/Reflection.h"

#include <algorithm>

namespace {
// std::map keeps each TypeInfo at a fixed address: components point at the stored names.
std::map<std::string, TypeInfo, std::less<>>& Registry() {
    static std::map<std::string, TypeInfo, std::less<>> registry;
    return registry;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    // The first match wins, so a field listed again after Base::Reflect(t) does not replace the
    // base's.
    auto it = std::find_if(fields.begin(), fields.end(), [n](const FieldInfo& f) { return f.name == n; });
    return it == fields.end() ? nullptr : &*it;
}

const HandlerInfo* TypeInfo::FindHandler(std::string_view n) const {
    auto it = std::find_if(handlers.begin(), handlers.end(), [n](const HandlerInfo& h) { return h.name == n; });
    return it == handlers.end() ? nullptr : &*it;
}

TypeInfo& Reflection::Add(const std::string& typeName) {
    // A second registration gets the same entry, so name pointers already handed out stay valid.
    TypeInfo& info = Registry()[typeName];
    info.name = typeName;
    return info;
}

const TypeInfo* Reflection::Find(std::string_view typeName) {
    auto it = Registry().find(typeName);
    return it == Registry().end() ? nullptr : &it->second;
}

std::unique_ptr<Component> Reflection::Create(std::string_view typeName) {
    const TypeInfo* info = Find(typeName);
    return info && info->factory ? info->factory() : nullptr;
}

std::vector<std::string> Reflection::TypeNames() {
    std::vector<std::string> names;
    for (auto& [name, info] : Registry()) names.push_back(name);
    return names;
}
