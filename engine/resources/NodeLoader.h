#pragma once
// Builds detached node trees from the prefab/scene file format:
//
//   {"name": "Tap", "tag": "Start", "layer": "Forbidden" | 8, "active": true,
//    "position": [x, y(, z)], "rotation": degrees | [x, y, z], "scale": s | [x, y(, z)],
//    "rect": {RectTransform fields…},
//    "components": [{"type": "ClassName", "enabled": true, field: value…}],
//    "children": [nodes…]}
//
// and prefab instances {"prefab": "Mirelo/Prefabs/…", node keys…, "overrides": {"Child/Path": {node keys…}}}:
// on an instance root or an override, a component entry of a type the node already has sets fields
// on the first one of that type, other entries add components, children are appended.
// A scene file is {"name": "X", "children": [root nodes…]} or a list of root nodes.
#include "engine/platform/Json.h"

#include <memory>
#include <string>
#include <vector>

class LoadContext;
class Node;

class NodeLoader {
public:
    // One node (and its subtree) in the current file; `fileRoot` makes it the file's "@".
    static std::unique_ptr<Node> BuildNode(const Json& j, LoadContext& ctx, bool fileRoot);
    // Every root of a scene file, with fixups run. False with `error` naming the file and path.
    static bool BuildScene(const std::string& path, const Json& j, std::vector<std::unique_ptr<Node>>& roots,
                           std::string& error);
};
