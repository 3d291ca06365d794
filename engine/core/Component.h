#pragma once
// A behaviour attached to a node. The engine calls, in this order: Awake (once, when the node
// first becomes active in a scene), OnEnable (each time it becomes active and enabled), Start
// (once, before its first Update), Update / FixedUpdate / LateUpdate while active and enabled,
// OnDisable, and OnDestroy (once, if Awake ran).
#include "engine/core/Object.h"

#include <string>
#include <memory>
#include <typeinfo>
#include <cstdint>
#include <limits>

class Node;
class Routine;
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Node* GetNode() const { return node_; }
    // Shorthands that read like the game code: component->node()->SetActive(false)
    Node* node() const { return node_; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* AddComponent();

    // Coroutines run on this component and stop when it is destroyed or its node is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Seconds of real time until this component next needs a frame: 0 for the next one, infinity
    // for none until something else (input, a tween, a wait) wakes the loop. Asked only of live
    // components that override Update, FixedUpdate or LateUpdate: per-frame work needs frames
    // unless its override here says when it is idle, so a new component never freezes on a still
    // screen by mistake.
    virtual double SecondsUntilDue() const { return 0; }
    static constexpr double kNotDue = std::numeric_limits<double>::infinity();

    // The reflected type name ("SpriteRenderer"), whether made from a file or by AddComponent<T>.
    const std::string& TypeName() const;
    // Reflection tells core the name of each registered type.
    static void RegisterTypeName(const std::type_info& type, const std::string* name);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions take the component off the loop's list, so only overriders are visited.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    enum CallbackFlags : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
    // Made by AddComponent<T> and by the reflection factory; never by `new` elsewhere.
    template <class T> static std::unique_ptr<T> Make(const std::string* typeName = nullptr) {
        auto c = std::make_unique<T>();
        c->typeName_ = typeName;
        return c;
    }

private:
    friend class Node;
    friend class ComponentLoop;
    friend void DestroyImmediate(Object*);
    Node* node_ = nullptr;
    const std::string* typeName_ = nullptr;
    uint8_t callbackFlags_ = 7;   // Update, FixedUpdate, LateUpdate until shown otherwise
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;       // OnEnable ran and OnDisable has not
    bool destroying_ = false;
    int loopSlot_[3] = {-1, -1, -1};
    int startSlot_ = -1;
};

#include "engine/core/Node.h"

template <class T> T* Component::GetComponent() const { return node_ ? node_->GetComponent<T>() : nullptr; }
template <class T> T* Component::AddComponent() { return node_ ? node_->AddComponent<T>() : nullptr; }
