#pragma once
// The state of one prefab or scene load: which file and where in it we are (every error names
// both), the root of the current file's tree (for "@Panel/Reward"), the node and component being
// read, the first error, and the fixups that run once the whole tree exists (node and component
// references, button handler bindings).
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Component;
class Node;

class LoadContext {
public:
    explicit LoadContext(std::string file = {}) : file_(std::move(file)) {}
    LoadContext(const LoadContext&) = delete;
    LoadContext& operator=(const LoadContext&) = delete;

    // Resource path of the file being read ("Mirelo/Prefabs/SuccessView").
    const std::string& File() const { return file_; }
    // JSON pointer inside it ("/children/2/components/0/sprite"; "" at the top).
    const std::string& JsonPath() const { return path_; }

    Node* root = nullptr;                            // the current file's root, "@"
    const std::vector<Node*>* sceneRoots = nullptr;  // a scene file has several roots instead
    Node* node = nullptr;                            // node of the component being read, "@."
    Component* component = nullptr;                  // the component being read
    std::vector<std::string> includeChain;           // prefab files being built, outermost first

    // One step into the JSON tree, undone when the scope ends.
    class PathScope {
    public:
        PathScope(LoadContext& ctx, std::string_view step);
        ~PathScope() { ctx_.path_.resize(length_); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

    private:
        LoadContext& ctx_;
        size_t length_;
    };
    [[nodiscard]] PathScope Enter(std::string_view key) { return PathScope(*this, key); }
    [[nodiscard]] PathScope Enter(size_t index) { return PathScope(*this, std::to_string(index)); }

    // Reading another file (a nested prefab): its own path and root until the scope ends.
    class FileScope {
    public:
        FileScope(LoadContext& ctx, const std::string& file, Node* root);
        ~FileScope();
        FileScope(const FileScope&) = delete;
        FileScope& operator=(const FileScope&) = delete;

    private:
        LoadContext& ctx_;
        std::string file_, path_;
        Node* root_;
        const std::vector<Node*>* sceneRoots_;
    };
    [[nodiscard]] FileScope EnterFile(const std::string& file, Node* fileRoot) { return FileScope(*this, file, fileRoot); }

    // Records "<file>.json: <json path>: <message>" (the first error only) and returns false.
    bool Fail(const std::string& message);
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    // A field is about to be (re)written: fixups left by an earlier value of it are dropped, so an
    // override never leaves a fixup writing into a value that was replaced.
    void BeginField(const Component* c, std::string_view field);
    // Runs after the whole tree exists, with file, path, root and node as they are now.
    void Defer(std::function<bool(LoadContext&)> fixup);
    // Runs every deferred fixup in order; false at the first failure.
    bool RunFixups();

    // A reference written in the current file: "@" is the file root, "@." the component's own node,
    // "@./A/B" below it, "@A/B" below the file root (in a scene: the root named A, then B). Null if absent.
    Node* ResolveNode(std::string_view reference) const;
    // Every node of the current file's tree, depth first.
    void WalkFile(const std::function<bool(Node*)>& visit) const;

private:
    struct Fixup {
        std::string file, path;
        Node* root;
        const std::vector<Node*>* sceneRoots;
        Node* node;
        Component* component;
        const Component* fieldOwner;
        std::string field;
        std::function<bool(LoadContext&)> run;
    };
    std::string file_, path_, error_;
    const Component* fieldOwner_ = nullptr;
    std::string field_;
    std::vector<Fixup> fixups_;   // a dropped one has no `run`
    // The fixups of each field, so dropping them costs no walk over every fixup of the tree.
    std::map<std::pair<const Component*, std::string>, std::vector<size_t>> fixupsOfField_;
};
