#pragma once
// Base of nodes and components, and the safe reference to them.
// Every object owns a slot in a registry; the slot's generation changes when the object dies,
// so a Ref to a destroyed object reads as empty instead of dangling.
#include <cstdint>
#include <cstddef>
#include <string>
#include <type_traits>

struct ObjectHandle {
    uint32_t index = 0;       // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle Handle() const { return handle_; }
    uint32_t InstanceId() const { return handle_.index; }
    // True once Destroy() was asked for; the object still lives until the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    static Object* Resolve(ObjectHandle h);
    static size_t LiveObjectCount();

private:
    friend void Destroy(Object*);
    friend class ObjectDestroyQueue;
    ObjectHandle handle_;
    bool destroyPending_ = false;
};

// Safe reference: copyable, compares by identity, empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : h_(p ? static_cast<const Object*>(p)->Handle() : ObjectHandle{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(h_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { h_ = {}; }
    ObjectHandle Handle() const { return h_; }

private:
    ObjectHandle h_;
};

// Destroys at the end of the current frame (nodes take their children and components along).
void Destroy(Object* object);
// Destroys now. Use with care inside callbacks of the object itself.
void DestroyImmediate(Object* object);

// Runs the end-of-frame destruction (the frame loop calls it).
class ObjectDestroyQueue {
public:
    static void Flush();
    static bool Empty();
};
