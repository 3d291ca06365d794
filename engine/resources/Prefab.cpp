/*
 * Builds a prefab's node tree, either standalone through Instantiate, which also runs the fixups,
 * or nested through Build, which leaves them to the owner of the context.
 */
#include "engine/resources/Prefab.h"

#include "engine/core/Node.h"
#include "engine/resources/LoadContext.h"
#include "engine/resources/NodeLoader.h"

#include <algorithm>

std::unique_ptr<Node> Prefab::Instantiate(std::string* error) const {
    LoadContext ctx(path_);
    std::unique_ptr<Node> root = Build(ctx);
    if (root && !ctx.RunFixups()) root.reset();
    if (!root && error) *error = ctx.Failed() ? ctx.Error() : path_ + ".json: could not be built";
    return root;
}

std::unique_ptr<Node> Prefab::Build(LoadContext& ctx) const {
    auto& chain = ctx.includeChain;
    if (std::find(chain.begin(), chain.end(), path_) != chain.end()) {
        ctx.Fail("prefab " + path_ + " includes itself");
        return nullptr;
    }
    // Holds only prefabs still being built: A inside B inside A fails, while two A siblings are
    // fine.
    chain.push_back(path_);
    std::unique_ptr<Node> root;
    {
        auto file = ctx.EnterFile(path_, nullptr);
        root = NodeLoader::BuildNode(*json_, ctx, true);
    }
    chain.pop_back();
    return root;
}
