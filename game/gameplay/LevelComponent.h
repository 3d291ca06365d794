#pragma once
// The root of every level template: collects the pipes and ports of its direct children by tag
// ("Start" taps, "Finish" targets, "Pipe" pipes; "Edge" authoring aids are removed in play).
#include "engine/core/Component.h"
#include "game/gameplay/PipePort.h"

#include <memory>
#include <vector>

class TypeInfo;

class LevelComponent : public Component {
public:
    std::vector<std::shared_ptr<PipePort>> ports;        // every port of every pipe
    std::vector<std::shared_ptr<PipePort>> finishPorts;  // ports of the "Finish" pipes
    std::vector<std::shared_ptr<PipePort>> startPorts;   // ports of the "Start" pipes
    std::vector<Ref<Node>> finishs;                      // the "Finish" pipe nodes, one per target

    static void Reflect(TypeInfo& t);

    // Walks the children from the last to the first, so the lists hold the pipes in reverse
    // child order; that order decides which port wins a touch and where the water starts first.
    void Init();
    const std::vector<std::shared_ptr<PipePort>>& GetPipePorts() const { return ports; }
    const std::vector<std::shared_ptr<PipePort>>& GetFinishPorts() const { return finishPorts; }
    const std::vector<std::shared_ptr<PipePort>>& GetStartPorts() const { return startPorts; }
    const std::vector<Ref<Node>>& GetFinishs() const { return finishs; }

    // Prepares the subtree under `t` as a thumbnail: sprites raised by index + 300, at local z −1
    // and shown only inside a mask; rigid bodies and "Edge" nodes removed.
    static void LoopSprite(Node* t, int index);
    void InitLevel(int index) { LoopSprite(node(), index); }

    static constexpr int kThumbnailOrderOffset = 300;
};
