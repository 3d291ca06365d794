/*
 * Runs the life of a node tree: ownership, activity, transforms and the component callbacks tied
 * to them. Parents own their children and scenes own the roots through unique_ptr, so a move or a
 * destruction first takes the node out of its owner's list. RefreshActive carries a change of
 * activity down the tree, updates the loop lists and calls the components. Transforms are stored
 * as local values; a setter marks the subtree dirty and LocalToWorld rebuilds a matrix when it is
 * next asked for. Callbacks may edit the tree while it is being walked, hence the loops by index
 * and the repeated state checks.
 */
#include "engine/core/Node.h"

#include "engine/core/ComponentLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <array>

namespace {
uint64_t g_transformCounter = 1;

const std::array<const char*, 32>& LayerNames() {
    static const std::array<const char*, 32> names = [] {
        std::array<const char*, 32> n{};
        n.fill("");
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Forbidden";
        n[9] = "Player";
        n[10] = "Edge";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto& n = LayerNames();
    for (int i = 0; i < 32; ++i)
        if (n[i][0] && name == n[i]) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return LayerNames()[layer];
}

// Unknown names are left out without notice. "Default" and "UI" give 1 | 32 = 33; if no name is
// known the mask is 0.
uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

// ---- creation and destruction

Node* Node::Create(const std::string& name, Node* parent) {
    auto node = CreateDetached(name);
    if (parent) return parent->AddChild(std::move(node));
    Scene* scene = SceneManager::GetActiveScene();
    return scene->AddRoot(std::move(node));
}

std::unique_ptr<Node> Node::CreateDetached(const std::string& name) { return std::unique_ptr<Node>(new Node(name)); }

Node::~Node() {
    // Components go first: they may still look at their node's children while they die.
    components_.clear();
    children_.clear();
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* node = dynamic_cast<Node*>(object)) {
        node->DestroyNow();
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->node_) c->node_->RemoveComponentNow(c);
    }
}

void Node::RemoveComponentNow(Component* c) {
    if (c->destroying_) return;
    if (c->live_) {
        // Cleared before the callback so that a SetEnabled(false) made inside OnDisable does not
        // run OnDisable again.
        c->live_ = false;
        ComponentLoop::OnDead(c);
        c->OnDisable();
    }
    c->destroying_ = true;
    Routines::StopAllOf(c);
    // Pairs with Awake: a component whose node never became active had no Awake and gets no
    // OnDestroy.
    if (c->awoken_) c->OnDestroy();
    auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
}

void Node::DestroyNow() {
    if (destroying_) return;
    destroying_ = true;
    // Disable the whole subtree first (OnDisable everywhere), then OnDestroy, then free.
    bool wasActive = activeInHierarchy_;
    // Written directly because SetActive returns at once for a node marked destroying_.
    activeSelf_ = false;
    if (wasActive) RefreshActive();
    Walk([](Node* n) {
        n->destroying_ = true;
        for (size_t i = 0; i < n->components_.size(); ++i) {
            Component* c = n->components_[i].get();
            if (c->destroying_) continue;
            c->destroying_ = true;
            Routines::StopAllOf(c);
            if (c->awoken_) c->OnDestroy();
        }
        return true;
    });
    std::unique_ptr<Node> self = DetachFromParent();
    // `self` frees the subtree here (or the owner already let go of a detached node).
}

std::unique_ptr<Node> Node::DetachFromParent() {
    std::unique_ptr<Node> out;
    auto take = [&](std::vector<std::unique_ptr<Node>>& v) {
        auto it = std::find_if(v.begin(), v.end(), [this](auto& p) { return p.get() == this; });
        if (it != v.end()) {
            // Moved out before the erase, which would otherwise delete the node along with its
            // entry.
            out = std::move(*it);
            v.erase(it);
        }
    };
    if (parent_) take(parent_->children_);
    else if (scene_) take(scene_->roots_);
    parent_ = nullptr;
    return out;
}

// ---- activity

void Node::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    activeSelf_ = active;
    RefreshActive();
}

void Node::RefreshActive() {
    // A root takes its loaded scene as its parent, and a node with neither counts as inactive, so
    // it runs no callbacks until attached.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr && scene_->loaded_);
    bool now = activeSelf_ && parentActive;
    // Descendants depend on this value and their own flags, so with no change here the whole
    // subtree can be skipped.
    if (now == activeInHierarchy_) return;
    // Stored before the callbacks. If Awake calls SetActive(false), the nested call runs its own
    // pass over the subtree, and this one sees the mismatch with now and stops.
    activeInHierarchy_ = now;
    // Callbacks may change the tree; re-check the state before every call.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (activeInHierarchy_ != now) return;
        Component* c = components_[i].get();
        if (c->destroying_) continue;
        if (now) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
                // Awake may have removed c, so its address is checked against the list before its
                // fields are read again.
                if (activeInHierarchy_ != now || i >= components_.size() || components_[i].get() != c) continue;
            }
            // The live_ test matters when Awake turned the component off and on again: SetEnabled
            // has then already run OnEnable.
            if (c->enabled_ && !c->live_) {
                c->live_ = true;
                ComponentLoop::OnLive(c);
                c->OnEnable();
            }
        } else {
            if (c->live_) {
                c->live_ = false;
                ComponentLoop::OnDead(c);
                c->OnDisable();
            }
            // Outside the live_ test because a disabled component on an active node can also have
            // routines running.
            Routines::StopAllOf(c);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (activeInHierarchy_ != now) return;
        children_[i]->RefreshActive();
    }
}

// ---- hierarchy

void Node::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

Node* Node::AddChild(std::unique_ptr<Node> child, bool worldPositionStays) {
    if (!child) return nullptr;
    Node* c = child.get();
    Vec3 wp;
    float wr = 0;
    Vec2 ws;
    if (worldPositionStays) {
        wp = c->GetPosition();
        wr = c->GetRotation();
        ws = c->GetLossyScale();
    }
    c->parent_ = this;
    children_.push_back(std::move(child));
    c->SetSceneRecursive(scene_);
    c->worldDirty_ = false;   // force the mark below to reach the subtree
    c->MarkTransformDirty();
    if (worldPositionStays) {
        c->SetPosition(wp);
        c->SetRotation(wr);
        Vec2 ps = GetLossyScale();
        // The parent's scale is divided out: a world scale of 6 under a parent of 2 gives a local
        // 3. Where the parent's scale is 0 there is nothing to divide by, so that axis gets 1. z
        // keeps its local value.
        c->SetLocalScale({ps.x != 0 ? ws.x / ps.x : 1, ps.y != 0 ? ws.y / ps.y : 1, c->localScale_.z});
    }
    // Last, so that Awake and OnEnable find the parent, scene and transform in place.
    c->RefreshActive();
    return c;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    // A node put under itself or its own descendant would form a loop cut off from the scene.
    if (destroying_ || parent == this || (parent && parent->IsChildOf(this))) return;
    if (parent && parent == parent_) return;
    Vec3 wp = GetPosition();
    float wr = GetRotation();
    Vec2 ws = GetLossyScale();
    Scene* scene = scene_ ? scene_ : SceneManager::GetActiveScene();
    std::unique_ptr<Node> self = DetachFromParent();
    if (!self) return;   // a detached node is owned by its creator: use AddChild or Scene::AddRoot
    if (parent) {
        parent->AddChild(std::move(self), worldPositionStays);
        return;
    }
    scene_ = nullptr;
    scene->AddRoot(std::move(self));
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        SetLocalScale({ws.x, ws.y, localScale_.z});
    }
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[index].get();
}

std::vector<Node*> Node::Children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

int Node::GetSiblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == index) return;
    std::unique_ptr<Node> self = std::move((*list)[from]);
    // The index is the final position: moving A to 2 in [A, B, C] leaves [B, C], then inserting at
    // 2 gives [B, C, A].
    list->erase(list->begin() + from);
    list->insert(list->begin() + index, std::move(self));
}

// SetSiblingIndex clamps this to the last index.
void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

// Takes one name per round and follows the first child that matches, with no going back: if two
// children are called Panel and only the second has Reward, "Panel/Reward" is not found. Repeated
// slashes are skipped. Inactive nodes are found too.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part) { next = c.get(); break; }
        cur = next;
    }
    return const_cast<Node*>(cur);
}

// Tries a child, then everything below it, then the next child, so a deep match under the first
// child wins over the second child itself.
Node* Node::FindDeep(std::string_view n) const {
    for (auto& c : children_) {
        if (c->name == n) return c.get();
        if (Node* d = c->FindDeep(n)) return d;
    }
    return nullptr;
}

std::string Node::Path() const {
    std::string p = name;
    for (const Node* n = parent_; n; n = n->parent_) p = n->name + "/" + p;
    return p;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// Children are read by index with the size checked each time, so ones the visitor appends are
// visited too.
void Node::Walk(const std::function<bool(Node*)>& visit) {
    if (!visit(this)) return;
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(visit);
}

Node* Node::FindByName(std::string_view name) {
    size_t slash = name.find('/');
    for (Scene* s : SceneManager::LoadedScenes()) {
        for (Node* root : s->RootNodes()) {
            if (root->hideInHierarchy || !root->ActiveInHierarchy()) continue;
            if (slash != std::string_view::npos) {
                if (root->name == name.substr(0, slash)) {
                    Node* n = root->Find(name.substr(slash + 1));
                    if (n && n->ActiveInHierarchy()) return n;
                }
                continue;
            }
            Node* found = nullptr;
            root->Walk([&](Node* n) {
                // Returning false only skips one subtree, so after a match the remaining visits
                // must each give up here.
                if (found || !n->ActiveInHierarchy()) return false;
                if (n->name == name) { found = n; return false; }
                return true;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

Node* Node::FindWithTag(std::string_view tag) {
    auto all = FindNodesWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Node*> Node::FindNodesWithTag(std::string_view tag) {
    std::vector<Node*> out;
    for (Scene* s : SceneManager::LoadedScenes())
        for (Node* root : s->RootNodes())
            root->Walk([&](Node* n) {
                if (!n->ActiveInHierarchy()) return false;
                if (n->tag == tag) out.push_back(n);
                return true;
            });
    return out;
}

void Node::DontDestroyOnLoad(Node* node) {
    if (!node) return;
    Node* root = node->Root();
    if (root != node) Log::Warning("DontDestroyOnLoad only works for root nodes; keeping the root of " + node->name);
    Scene* keep = SceneManager::DontDestroyScene();
    if (root->scene_ == keep) return;
    std::unique_ptr<Node> self = root->DetachFromParent();
    if (!self) return;
    root->scene_ = nullptr;
    // Moving between two loaded scenes: the node stays active, so no callbacks run.
    bool wasActive = root->activeInHierarchy_;
    keep->roots_.push_back(std::move(self));
    root->SetSceneRecursive(keep);
    if (!wasActive) root->RefreshActive();
}

// ---- transform

void Node::MarkTransformDirty() {
    // A dirty node has only dirty descendants, because LocalToWorld cleans the ancestors along
    // with a node. So the walk can stop here, and several setters in a row cost one pass over the
    // subtree.
    if (worldDirty_) return;
    worldDirty_ = true;
    transformVersion_ = ++g_transformCounter;
    for (auto& c : children_) c->MarkTransformDirty();
}

// Cleaning the matrix lets the next change get past the early return in MarkTransformDirty and
// raise the number. Without it, later changes would keep the version already handed out.
uint64_t Node::TransformVersion() const {
    LocalToWorld();   // a dirty node gets a fresh version when it is cleaned
    return transformVersion_;
}

const Affine2D& Node::LocalToWorld() const {
    if (worldDirty_) {
        Affine2D local = Affine2D::TRS(localPosition_, localEuler_.z, localScale_);
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

void Node::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkTransformDirty();
}

void Node::SetLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    MarkTransformDirty();
}

void Node::SetLocalRotation(float degrees) { SetLocalEulerAngles({localEuler_.x, localEuler_.y, degrees}); }

void Node::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkTransformDirty();
}

Vec3 Node::GetPosition() const {
    const Affine2D& m = LocalToWorld();
    return {m.tx, m.ty, m.tz};
}

void Node::SetPosition(Vec3 p) {
    // Goes through the parent's inverse: under a parent at 10 with scale 2, world 14 becomes local
    // 2.
    SetLocalPosition(parent_ ? parent_->WorldToLocal().Apply(p) : p);
}

// Adds up angles instead of reading the matrix, so turns are not wrapped: 300 above and 100 here
// give 400.
float Node::GetRotation() const { return (parent_ ? parent_->GetRotation() : 0.f) + localEuler_.z; }

void Node::SetRotation(float degrees) {
    SetLocalRotation(degrees - (parent_ ? parent_->GetRotation() : 0.f));
}

// Multiplies per axis and ignores rotation: with a parent scaled (2, 1), a child turned 90 degrees
// still reads (2, 1). Signs are kept, unlike in Affine2D::Scale.
Vec2 Node::GetLossyScale() const {
    Vec2 s{localScale_.x, localScale_.y};
    for (const Node* n = parent_; n; n = n->parent_) {
        s.x *= n->localScale_.x;
        s.y *= n->localScale_.y;
    }
    return s;
}

// ---- components

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    if (!component || destroying_) return nullptr;
    Component* c = component.get();
    c->node_ = this;
    // Stored before Awake, so GetComponent inside Awake already finds it. On an inactive node
    // Awake waits for RefreshActive.
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        c->awoken_ = true;
        c->Awake();
        if (activeInHierarchy_ && c->enabled_ && !c->live_ && !c->destroying_) {
            c->live_ = true;
            ComponentLoop::OnLive(c);
            c->OnEnable();
        }
    }
    return c;
}
