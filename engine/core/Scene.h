#pragma once
// A loaded scene: a name and its root nodes. The scene manager owns every scene.
#include <memory>
#include <string>
#include <vector>

class Node;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& Name() const { return name_; }
    std::vector<Node*> RootNodes() const;       // includes hidden roots
    int RootCount() const { return static_cast<int>(roots_.size()); }
    // The index-th root without copying the list (per-frame walks).
    Node* GetRoot(int index) const { return index >= 0 && index < RootCount() ? roots_[static_cast<size_t>(index)].get() : nullptr; }
    Node* AddRoot(std::unique_ptr<Node> node);  // takes a detached node; it becomes active here
    bool IsLoaded() const { return loaded_; }

private:
    friend class Node;
    friend class SceneManager;
    std::string name_;
    std::vector<std::unique_ptr<Node>> roots_;
    bool loaded_ = true;
};
