/*
 * Keeps the read position for error messages, holds back work that needs the finished tree, and
 * looks up node references. PathScope and FileScope change the context while they live, so they
 * must end in the reverse order of their opening. Defer stores the current file, path, roots, node
 * and component with each fixup, and RunFixups puts them back before running it, so late errors
 * and lookups behave as if the value were still being read.
 */
#include "engine/resources/LoadContext.h"

#include "engine/core/Node.h"

#include <algorithm>

// The length is taken before the step is added, as the destructor cuts back to it. "Panel/Reward"
// becomes "/Panel~1Reward".
LoadContext::PathScope::PathScope(LoadContext& ctx, std::string_view step) : ctx_(ctx), length_(ctx.path_.size()) {
    // JSON pointer escaping, so override keys like "Panel/Reward" stay one step.
    ctx.path_ += '/';
    for (char ch : step) {
        if (ch == '~') ctx.path_ += "~0";
        else if (ch == '/') ctx.path_ += "~1";
        else ctx.path_ += ch;
    }
}

LoadContext::FileScope::FileScope(LoadContext& ctx, const std::string& file, Node* root)
    : ctx_(ctx), file_(std::move(ctx.file_)), path_(std::move(ctx.path_)), root_(ctx.root), sceneRoots_(ctx.sceneRoots) {
    ctx.file_ = file;
    ctx.path_.clear();
    ctx.root = root;
    ctx.sceneRoots = nullptr;
}

LoadContext::FileScope::~FileScope() {
    ctx_.file_ = std::move(file_);
    ctx_.path_ = std::move(path_);
    ctx_.root = root_;
    ctx_.sceneRoots = sceneRoots_;
}

bool LoadContext::Fail(const std::string& message) {
    if (error_.empty()) error_ = file_ + ".json: " + (path_.empty() ? "/" : path_) + ": " + message;
    return false;
}

void LoadContext::BeginField(const Component* c, std::string_view field) {
    fieldOwner_ = c;
    field_ = field;
    if (!c) return;
    auto it = fixupsOfField_.find(std::pair{c, field_});
    if (it == fixupsOfField_.end()) return;
    // Dropped entries are emptied, not erased: fixupsOfField_ holds positions in fixups_, and
    // erasing would shift the later ones.
    for (size_t i : it->second) fixups_[i].run = nullptr;
    fixupsOfField_.erase(it);
}

void LoadContext::Defer(std::function<bool(LoadContext&)> fixup) {
    if (fieldOwner_) fixupsOfField_[{fieldOwner_, field_}].push_back(fixups_.size());
    fixups_.push_back({file_, path_, root, sceneRoots, node, component, fieldOwner_, field_, std::move(fixup)});
}

bool LoadContext::RunFixups() {
    // A fixup may defer more (rare); index-based so the vector may grow meanwhile.
    for (size_t i = 0; i < fixups_.size() && !Failed(); ++i) {
        if (!fixups_[i].run) continue;   // dropped
        // Moved out first, because a fixup that defers another may reallocate fixups_ while it
        // runs.
        Fixup f = std::move(fixups_[i]);
        file_ = f.file;
        path_ = f.path;
        root = f.root;
        sceneRoots = f.sceneRoots;
        node = f.node;
        component = f.component;
        if (!f.run(*this)) {
            if (!Failed()) Fail("could not be resolved");
        }
    }
    fixups_.clear();
    fixupsOfField_.clear();
    return !Failed();
}

Node* LoadContext::ResolveNode(std::string_view ref) const {
    if (!ref.empty() && ref.front() == '@') ref.remove_prefix(1);
    if (ref == ".") return node;
    if (ref.starts_with("./")) return node ? node->Find(ref.substr(2)) : nullptr;
    if (root) return root->Find(ref);
    // A scene has no single root, so a bare "@" gives null. "A/B" splits into "A" and "B", and the
    // first root named A decides alone.
    if (!sceneRoots || ref.empty()) return nullptr;
    size_t slash = ref.find('/');
    std::string_view first = ref.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : ref.substr(slash + 1);
    for (Node* r : *sceneRoots)
        if (r->name == first) return r->Find(rest);
    return nullptr;
}

void LoadContext::WalkFile(const std::function<bool(Node*)>& visit) const {
    if (root) {
        root->Walk(visit);
        return;
    }
    if (sceneRoots)
        for (Node* r : *sceneRoots) r->Walk(visit);
}
