#pragma once
// A pipe of a level: its ports are the direct children of `hintParent`. Water that enters one
// port leaves through all the others; a pipe with one port is a tap ("Start") or a target ("Finish").
#include "engine/core/Component.h"
#include "game/gameplay/PipePort.h"

#include <memory>
#include <vector>

class TypeInfo;

class Pipe : public Component {
public:
    Ref<Node> hintParent;
    std::vector<std::shared_ptr<PipePort>> ports;

    static void Reflect(TypeInfo& t);

    // Builds the port records and makes every port touchable. Run it once per pipe.
    void Init();
    const std::vector<std::shared_ptr<PipePort>>& GetPorts() const { return ports; }
    // Makes `hint` touchable (a circle of radius 0.3 in its own units).
    void InitHint(Node* hint);

    static constexpr float kPortRadius = 0.3f;
};
