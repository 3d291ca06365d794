#pragma once
// A listener's handler: a member function bound to its target object through a safe reference.
//
//   TTListenerSelector(this, &DiamondsComponent::OnUpdateDiamonds)
//
// Two selectors are the same when they call the same method on the same target, so a selector
// made afresh when a view unregisters equals the one it registered. A selector whose target was
// destroyed calls nothing.
#include "engine/core/Object.h"
#include "game/frame/TTEvent.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>

class TTListenerSelector {
public:
    // Handlers take the event, or nothing when the payload does not matter to them.
    template <class T, class C>
        requires std::is_base_of_v<Object, T> && std::is_base_of_v<C, T>
    TTListenerSelector(T* target, void (C::*method)(const TTEvent&))
        : target_(target), methodType_(typeid(C)), methodKey_(KeyOf(method)),
          call_([method](Object* o, const TTEvent& e) { (static_cast<C*>(static_cast<T*>(o))->*method)(e); }) {}

    template <class T, class C>
        requires std::is_base_of_v<Object, T> && std::is_base_of_v<C, T>
    TTListenerSelector(T* target, void (C::*method)())
        : target_(target), methodType_(typeid(C)), methodKey_(KeyOf(method)),
          call_([method](Object* o, const TTEvent&) { (static_cast<C*>(static_cast<T*>(o))->*method)(); }) {}

    // Same method on the same target (a destroyed target stays distinct from any live one).
    bool operator==(const TTListenerSelector& other) const {
        return target_.Handle() == other.target_.Handle() && methodType_ == other.methodType_ &&
               methodKey_ == other.methodKey_;
    }
    // Combines the method and the target's identity; equal selectors have equal codes.
    size_t HashCode() const;

    ObjectHandle TargetHandle() const { return target_.Handle(); }
    Object* Target() const { return target_.Get(); }
    bool TargetAlive() const { return static_cast<bool>(target_); }

    // Calls the handler; does nothing once the target is gone.
    void operator()(const TTEvent& e) const {
        if (Object* o = target_.Get()) call_(o, e);
    }

private:
    // Member-function pointers of different classes cannot be compared directly; their bytes can,
    // together with the class they belong to.
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "unexpected member-function pointer size");
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    Ref<Object> target_;
    std::type_index methodType_;
    MethodKey methodKey_;
    std::function<void(Object*, const TTEvent&)> call_;
};
