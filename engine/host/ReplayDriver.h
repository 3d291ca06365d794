#pragma once
// Plays a JSON-lines script headless: one step per line (frames, waits, touches at world points,
// drags, button presses by handler name, pauses, dumps). The game adds its own steps (bridge
// answers, native callbacks) and its own dump fields (game step, player record, dialogs …).
#include "engine/platform/Json.h"

#include <functional>
#include <iosfwd>
#include <string>

class ReplayDriver {
public:
    using Step = std::function<bool(const Json& step, std::string& error)>;
    static void AddStep(const std::string& key, Step step);
    static void AddDumpField(std::function<void(Json& dump)> field);
    // Runs a script file; prints dump lines to `out`. Returns 0, or 1 with the failing line on stderr.
    static int Run(const std::string& scriptPath, std::ostream& out);
    // Runs one parsed step (tests drive the driver line by line).
    static bool RunStep(const Json& step, std::ostream& out, std::string& error);
    // Presses the topmost live, visible, interactable button bound to "Component.Handler"
    // (or the index-th in hierarchy order), waiting up to 10 s of game time for one to appear.
    static bool Press(const std::string& handler, int index, std::string& error);
    static void Reset();
};
