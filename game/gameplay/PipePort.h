#pragma once
// One port of a pipe: where a line can start or end. Ports are shared records: the level, the
// scene and the pairs all point at the same one, so `used` and `poured` are seen by everyone.
#include "engine/core/Node.h"
#include "engine/core/Object.h"

struct PipePort {
    Ref<Node> port;       // the port's own node; its world position is where lines attach
    Ref<Node> pipe;       // the node of the pipe that owns the port
    bool used = false;    // a line starts or ends here
    bool poured = false;  // water has reached this port
    int id = -1;          // the port on the scene's board

    PipePort() = default;
    PipePort(Node* port1, Node* pipe1) : port(port1), pipe(pipe1) {}
};
