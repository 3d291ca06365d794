#pragma once
// A scene node: name, tag, layer, active flag, parent and ordered children, a 2D transform
// (3D vectors where the game stores them; rotation is about the screen axis, z) and components.
// The tree owns nodes; nodes own their components.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Component;
class Scene;

// Named physics/render layers. Index = bit in a layer mask.
class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int Forbidden = 8;
    static int NameToLayer(std::string_view name);   // -1 when unknown
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

class Node : public Object {
public:
    // A new node at the root of the active scene, or under `parent`.
    static Node* Create(const std::string& name = "Node", Node* parent = nullptr);
    // A node outside every scene (inactive in hierarchy) for loaders to fill before attaching.
    static std::unique_ptr<Node> CreateDetached(const std::string& name = "Node");
    ~Node() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = Layers::Default;
    // Hidden nodes (manager holders) are left out of hierarchy listings and name lookups.
    bool hideInHierarchy = false;

    // --- activity
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- hierarchy
    Node* Parent() const { return parent_; }
    // parent == nullptr moves the node to the root of its scene (the active scene if detached).
    void SetParent(Node* parent, bool worldPositionStays = true);
    // Takes ownership of a detached node as the last child.
    Node* AddChild(std::unique_ptr<Node> child, bool worldPositionStays = false);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Node* GetChild(int index) const;
    std::vector<Node*> Children() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Node* ancestor) const;
    // Relative path "Panel/Reward" below this node; "" is this node.
    Node* Find(std::string_view path) const;
    // Depth-first search for a descendant with this name.
    Node* FindDeep(std::string_view name) const;
    std::string Path() const;   // "Root/Panel/Reward"
    Scene* GetScene() const { return scene_; }
    Node* Root();

    // Scene-wide lookups over every loaded scene (active nodes only, like a game engine does).
    static Node* FindByName(std::string_view name);   // a name or a path from a root "A/B"
    static Node* FindWithTag(std::string_view tag);
    static std::vector<Node*> FindNodesWithTag(std::string_view tag);
    // Keeps the node (a root) alive across scene loads.
    static void DontDestroyOnLoad(Node* node);

    // --- transform (local values are stored; world values are derived and cached)
    Vec3 GetLocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Vec3 GetLocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e);
    float GetLocalRotation() const { return localEuler_.z; }
    void SetLocalRotation(float degrees);
    Vec3 GetLocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Vec3 GetPosition() const;
    void SetPosition(Vec3 p);
    float GetRotation() const;            // world rotation about z, degrees
    void SetRotation(float degrees);
    Vec2 GetLossyScale() const;
    const Affine2D& LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().Apply(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocal().Apply(p); }
    // Bumped whenever this node's world transform may have changed (colliders and renderers cache on it).
    uint64_t TransformVersion() const;

    // --- components
    template <class T> T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Visits this node and every descendant depth-first in hierarchy order; return false to skip a subtree.
    void Walk(const std::function<bool(Node*)>& visit);

private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend void DestroyImmediate(Object*);
    explicit Node(std::string n) : name(std::move(n)) {}
    void RefreshActive();                 // recompute activeInHierarchy for the subtree, run callbacks
    void SetSceneRecursive(Scene* scene);
    void MarkTransformDirty();
    void DestroyNow();
    void RemoveComponentNow(Component* c);
    std::unique_ptr<Node> DetachFromParent();

    Scene* scene_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    mutable Affine2D world_{};
    mutable bool worldDirty_ = true;
    uint64_t transformVersion_ = 1;
};

#include "engine/core/Component.h"

// ---- templates

template <class T> T* Node::AddComponent() {
    return static_cast<T*>(AddComponent(Component::Make<T>()));
}

template <class T> T* Node::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* Node::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    const_cast<Node*>(this)->Walk([&](Node* n) {
        if (found) return false;
        if (!includeInactive && !n->ActiveInHierarchy() && n != this) return false;
        if (auto* t = n->GetComponent<T>()) { found = t; return false; }
        return true;
    });
    return found;
}

template <class T> std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<Node*>(this)->Walk([&](Node* n) {
        if (!includeInactive && !n->ActiveSelf()) return false;
        for (auto* t : n->GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

template <class T> T* Node::GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
        if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
}
