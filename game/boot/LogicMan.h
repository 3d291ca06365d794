#pragma once
// Starts the data layer once per process: the tables, the player record, the store.
#include "engine/core/SceneSingleton.h"

#include <string>

class LogicMan : public SceneSingleton<LogicMan> {
public:
    bool started = false;

    // Idempotent. False when a shipped table is missing or broken; StartError() says which.
    bool StartGame();
    const std::string& StartError() const { return startError_; }

private:
    std::string startError_;
};
