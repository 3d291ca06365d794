#pragma once
// Static reflection of components: each component type lists its file fields and its button
// handlers once, in a static `Reflect` function, and is registered by its module:
//
//   void SpriteRenderer::Reflect(TypeInfo& t) {
//       t.Field("sprite", &SpriteRenderer::sprite)
//        .Field("color", &SpriteRenderer::color)
//        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
//   }
//   void StartScene::Reflect(TypeInfo& t) { t.Handler("PlayClicked", &StartScene::PlayClicked); }
//
//   Reflection::Register<SpriteRenderer>("SpriteRenderer");   // in the module's RegisterTypes()
//
// A derived type that wants its base's fields calls Base::Reflect(t) first.
// Field values are read by FieldCodec<T>; specialise it for new value types.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/Json.h"
#include "engine/resources/FieldCodecs.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Reads one JSON value into a field (FieldCodecs.h). Returns false with ctx.Fail(...) on a wrong value.

struct FieldInfo {
    std::string name;
    std::function<bool(Component*, const Json&, LoadContext&)> read;
};

struct HandlerInfo {
    std::string name;
    std::function<void(Component*)> invoke;
};

class TypeInfo {
public:
    std::string name;
    std::function<std::unique_ptr<Component>()> factory;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;

    template <class C, class F>
    TypeInfo& Field(const char* fieldName, F C::*member) {
        static_assert(std::is_base_of_v<Component, C>);
        fields.push_back({fieldName, [member](Component* c, const Json& j, LoadContext& ctx) {
                              return FieldCodec<F>::Read(static_cast<C*>(c)->*member, j, ctx);
                          }});
        return *this;
    }
    // A field read by a custom function (setters, computed values).
    TypeInfo& Field(const char* fieldName, std::function<bool(Component*, const Json&, LoadContext&)> read) {
        fields.push_back({fieldName, std::move(read)});
        return *this;
    }
    template <class C>
    TypeInfo& Handler(const char* handlerName, void (C::*method)()) {
        handlers.push_back({handlerName, [method](Component* c) { (static_cast<C*>(c)->*method)(); }});
        return *this;
    }

    const FieldInfo* FindField(std::string_view n) const;
    const HandlerInfo* FindHandler(std::string_view n) const;
};

class Reflection {
public:
    template <class T>
    static TypeInfo& Register(const std::string& typeName) {
        TypeInfo& info = Add(typeName);
        const std::string* stored = &info.name;
        Component::RegisterTypeName(typeid(T), stored);
        info.factory = [stored] { return std::unique_ptr<Component>(Component::Make<T>(stored)); };
        info.fields.clear();
        info.handlers.clear();
        if constexpr (requires(TypeInfo& t) { T::Reflect(t); }) T::Reflect(info);
        return info;
    }
    static const TypeInfo* Find(std::string_view typeName);
    static const TypeInfo* Of(const Component* c) { return c ? Find(c->TypeName()) : nullptr; }
    // Makes a component of a registered type (with its type name set), or nullptr.
    static std::unique_ptr<Component> Create(std::string_view typeName);
    template <class T>
    static T* AddByType(Node* node, std::string_view typeName) {
        auto c = Create(typeName);
        return c ? dynamic_cast<T*>(node->AddComponent(std::move(c))) : nullptr;
    }
    static std::vector<std::string> TypeNames();

private:
    static TypeInfo& Add(const std::string& typeName);
};
