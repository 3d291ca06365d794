#include "engine/core/Scene.h"

#include "engine/core/Node.h"

Scene::~Scene() {
    // Roots are destroyed by the scene manager (with callbacks) before a scene goes.
    roots_.clear();
}

std::vector<Node*> Scene::RootNodes() const {
    std::vector<Node*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

Node* Scene::AddRoot(std::unique_ptr<Node> node) {
    if (!node) return nullptr;
    Node* n = node.get();
    n->parent_ = nullptr;
    roots_.push_back(std::move(node));
    n->SetSceneRecursive(this);
    n->worldDirty_ = false;
    n->MarkTransformDirty();
    n->RefreshActive();
    return n;
}
