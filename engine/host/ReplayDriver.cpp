/*
 * Plays a script against the running app: Run reads it line by line, parses each line as one JSON
 * object, and RunStep injects input, advances frames or writes output for it. Failures travel back
 * as a bool and an error text, which Run logs with the script path and line number before it
 * stops. Registered steps, dump fields and collected log lines share one DriverState, which
 * outlives a run until Reset clears it.
 */
#include "engine/host/ReplayDriver.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/render/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Graphic.h"
#include "engine/render/UIRaycaster.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <map>
#include <ostream>
#include <vector>

namespace {
// A logObserver of 0 means no observer is installed; Run and Reset both go by that. logLines grows
// until a dump empties it.
struct DriverState {
    std::map<std::string, ReplayDriver::Step> steps;
    std::vector<std::function<void(Json&)>> dumpFields;
    std::vector<std::string> logLines;
    int logObserver = 0;
};
// Built on first use, so AddStep and AddDumpField work even when called during static
// initialisation.
DriverState& D() {
    static DriverState d;
    return d;
}

// A script is a test or a bug report, not a soak run: steps past these are mistakes and fail their line.
constexpr double kMaxWaitSeconds = 600;
constexpr int kMaxFrames = 36000;        // ten minutes at 60 frames a second
constexpr int kMaxDragMoves = 10000;     // touch moves one drag may make: under 3 minutes at 60 a second

// On false, `out` is left as it was.
bool ReadPoint(const Json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// A touch at a world point, through the main camera, then one frame to see it.
bool TouchAt(TouchPhase phase, Vec2 world, std::string& error) {
    if (!Camera::main()) {
        error = "no main camera in the scene";
        return false;
    }
    // The point is converted afresh for each touch, so a camera that moves during a drag still has
    // the finger land on the world points named in the script.
    Input::InjectTouch(phase, Input::WorldToScreen({world.x, world.y, 0}), 0);
    App::RunFrames(1);
    return true;
}

// The whole path is read and measured before the finger goes down, so a bad point or an overlong
// drag is refused without leaving a touch begun.
bool Drag(const Json& step, std::string& error) {
    const Json& pts = step["drag"];
    if (!pts.is_array() || pts.size() < 2) {
        error = "\"drag\" needs a list of at least two points";
        return false;
    }
    // A missing or non-numeric "step" falls back to 0.1 world units.
    float stepLength = step.contains("step") && step["step"].is_number() ? step["step"].get<float>() : 0.1f;
    // The value is tested as a float: 1e-50 has become 0 by now and is refused, which keeps the
    // divisions below finite.
    if (!(stepLength > 0)) {
        error = "\"step\" must be above 0";
        return false;
    }
    std::vector<Vec2> path;
    double moves = 0;
    for (auto& p : pts) {
        Vec2 v;
        // A JSON number too large for a float can arrive here as infinity. Two equal infinite
        // points would have a NaN distance, which std::max below turns into 1 move, so the cap
        // alone would not catch them.
        if (!ReadPoint(p, v) || !std::isfinite(v.x) || !std::isfinite(v.y)) {
            error = "\"drag\" points are [x, y]";
            return false;
        }
        // Counted in double, so a huge distance cannot overflow before the cap is checked. A
        // segment of no length still costs one move: (0,0), (1,0), (1,0) with a step of 0.25 gives
        // 4 + 1 = 5.
        if (!path.empty()) moves += std::max(1.0, std::ceil(double{Vec2::Distance(path.back(), v)} / stepLength));
        path.push_back(v);
    }
    if (!(moves <= kMaxDragMoves)) {
        error = "\"drag\" would make more than " + std::to_string(kMaxDragMoves) + " moves: use a longer \"step\"";
        return false;
    }
    if (!TouchAt(TouchPhase::Began, path[0], error)) return false;
    for (size_t i = 1; i < path.size(); ++i) {
        Vec2 a = path[i - 1], b = path[i];
        float len = Vec2::Distance(a, b);
        // Rounding up keeps each move no longer than the step: a length of 1 with a step of 0.3
        // gives 4 moves of 0.25. The cap above keeps the value within int.
        int n = std::max(1, static_cast<int>(std::ceil(len / stepLength)));
        // Starts at 1 because the finger is already at `a`; the last move, k == n, has a fraction
        // of 1 and so reaches `b`.
        for (int k = 1; k <= n; ++k)
            if (!TouchAt(TouchPhase::Moved, Vec2::Lerp(a, b, static_cast<float>(k) / n), error)) return false;
    }
    return TouchAt(TouchPhase::Ended, path.back(), error);
}

// A finger at the button's centre lands on it, not on a dialog or layer drawn over it.
bool ReachableAtItsCentre(Button* b) {
    // Press relies on this test: it reads the RectTransform of a listed button without looking
    // again.
    auto* rect = b->GetComponent<RectTransform>();
    if (!rect) return false;
    Graphic* top = UIRaycaster::RaycastTop(rect->ScreenCenter());
    // The hit may be the button's own graphic or one below it in the hierarchy, such as a label;
    // both count as the button.
    return top && (top->node() == b->node() || top->node()->IsChildOf(b->node()));
}

// Live, visible, interactable buttons bound to the handler that a finger can reach, in hierarchy order.
std::vector<Button*> BoundButtons(const std::string& component, const std::string& method) {
    std::vector<Button*> out;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (Node* root : scene->RootNodes())
            root->Walk([&](Node* n) {
                if (!n->ActiveInHierarchy()) return false;
                // The raycast comes last in the chain, so it runs only for buttons that already
                // passed the other tests.
                if (auto* b = n->GetComponent<Button>())
                    if (b->IsActiveAndEnabled() && b->IsInteractable() && b->onClick.BindsHandler(component, method) &&
                        ReachableAtItsCentre(b))
                        out.push_back(b);
                return true;
            });
    return out;
}

// Dumps are pasted into bug reports: values under secret or personal keys are masked, as the log masks
// them (the log lines in a dump are redacted already).
bool IsSecretKey(std::string key) {
    // The cast to unsigned char matters: tolower is undefined for negative values, which non-ASCII
    // bytes can have as plain char.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    // Matches anywhere in the key, so "accessToken" is masked, and so is "designId" because it
    // contains "sign".
    for (const char* word : {"token", "secret", "password", "sign", "checksum", "email", "fbid"})
        if (key.find(word) != std::string::npos) return true;
    return false;
}

// Works in place. A non-empty value under a matching key is replaced whole, even an object or
// array; null and "" stay, so a dump still shows that the value was absent. {"token":"",
// "user":{"email":"x"}} becomes {"token":"", "user":{"email":"***"}}.
void MaskSecrets(Json& j) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (IsSecretKey(it.key()) && !it->is_null() && !(it->is_string() && it->get_ref<const std::string&>().empty()))
                *it = "***";
            else
                MaskSecrets(*it);
    } else if (j.is_array()) {
        // Items have no key of their own, so plain values in an array stay as they are and only
        // objects nested in it can be masked.
        for (Json& item : j) MaskSecrets(item);
    }
}

// Needs an active scene, since its name goes into every dump.
void Dump(const std::string& label, std::ostream& out) {
    Json d;
    d["label"] = label;
    d["frame"] = Time::frameCount;
    d["time"] = Time::time;
    d["scene"] = SceneManager::GetActiveScene()->Name();
    d["httpInFlight"] = HttpClient::Get().InFlight();
    // Registered fields run after the built-in ones and can overwrite them, but before
    // MaskSecrets, so what they add is masked too.
    for (auto& field : D().dumpFields) field(d);
    d["log"] = D().logLines;
    // Cleared so that each dump carries just the lines logged since the one before.
    D().logLines.clear();
    MaskSecrets(d);
    out << DumpJson(d) << "\n";
    // Flushed at once, so the dump survives even if a later step ends the process.
    out.flush();
}
}  // namespace

// A second handler for the same key replaces the first. A built-in key cannot be overridden,
// because RunStep looks here only after its own keys.
void ReplayDriver::AddStep(const std::string& key, Step step) { D().steps[key] = std::move(step); }

void ReplayDriver::AddDumpField(std::function<void(Json&)> field) { D().dumpFields.push_back(std::move(field)); }

void ReplayDriver::Reset() {
    DriverState& d = D();
    // Must come before the state is replaced, which would lose the id. The fresh state holds 0, so
    // the next Run installs an observer again.
    if (d.logObserver) Log::RemoveObserver(d.logObserver);
    d = DriverState{};
}

// A negative index means no index was given. Otherwise it counts from 0 in hierarchy order among
// the buttons that are reachable at that moment.
bool ReplayDriver::Press(const std::string& handler, int index, std::string& error) {
    size_t dot = handler.find('.');
    // Both halves must be non-empty. The split is at the first dot, so "A.B.C" gives component "A"
    // and method "B.C".
    if (dot == std::string::npos || dot == 0 || dot + 1 == handler.size()) {
        error = "\"press\" names Component.Handler, got \"" + handler + "\"";
        return false;
    }
    std::string component = handler.substr(0, dot), method = handler.substr(dot + 1);
    // Wait up to 10 s of game time for such a button (dialogs pop in, scenes load).
    double deadline = Time::time + 10.0;
    std::vector<Button*> buttons;
    // Waits until the wanted index exists: index 2 needs three buttons, while -1 and 0 need one.
    // The list is rebuilt after every frame, so no pointer is used across a frame that might have
    // destroyed its button.
    while ((buttons = BoundButtons(component, method)).size() <= static_cast<size_t>(std::max(index, 0))) {
        if (Time::time >= deadline || App::QuitRequested()) {
            error = "no live, interactable button bound to " + handler + (index > 0 ? " #" + std::to_string(index) : "") +
                    " appeared within 10 s";
            return false;
        }
        App::RunFrames(1);
    }
    // Without an index the topmost one: the last in hierarchy order is drawn over the others.
    Button* target = index < 0 ? buttons.back() : buttons[index];
    // Taken before any frame runs. The touch-down frame may move or destroy the button, so the
    // release uses this stored point and `target` is not read again.
    Vec2 centre = target->GetComponent<RectTransform>()->ScreenCenter();
    Input::InjectTouch(TouchPhase::Began, centre, 0);
    App::RunFrames(1);
    Input::InjectTouch(TouchPhase::Ended, centre, 0);
    App::RunFrames(1);
    return true;
}

// Runs one step, chosen by the first key that matches in the order below: {"wait":1, "frames":5}
// runs five frames and ignores the wait. On false, `error` says why.
bool ReplayDriver::RunStep(const Json& step, std::ostream& out, std::string& error) {
    // Refusing {} here guarantees that the unknown-step message at the end has a key to name.
    if (!step.is_object() || step.empty()) {
        error = "a step is a JSON object";
        return false;
    }
    Vec2 p;
    if (step.contains("frames")) {
        const Json& frames = step["frames"];
        // Checked as int64 before the int read below, so a large count cannot wrap into range. A
        // value written as 60.0 is refused, as it is not a JSON integer.
        if (!frames.is_number_integer() || frames.get<int64_t>() < 0 || frames.get<int64_t>() > kMaxFrames) {
            error = "\"frames\" needs a whole number from 0 to " + std::to_string(kMaxFrames);
            return false;
        }
        App::RunFrames(frames.get<int>());
    } else if (step.contains("wait")) {
        const Json& wait = step["wait"];
        if (!wait.is_number() || !(wait.get<double>() >= 0 && wait.get<double>() <= kMaxWaitSeconds)) {
            error = "\"wait\" needs seconds from 0 to " + std::to_string(static_cast<int>(kMaxWaitSeconds));
            return false;
        }
        App::RunSeconds(step["wait"].get<double>());
    } else if (step.contains("network")) {
        // Headless game time runs far ahead of wall time: frames go on, each a millisecond of real
        // time apart, until no request is in flight or the step's wall-clock seconds have passed.
        if (!step["network"].is_number() || step["network"].get<double>() < 0) { error = "\"network\" needs seconds"; return false; }
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(step["network"].get<double>());
        // The deadline is looked at only while something is in flight, so requests that end in the
        // last frame before it still count as success.
        while (HttpClient::Get().InFlight() > 0) {
            if (std::chrono::steady_clock::now() > until) {
                error = std::to_string(HttpClient::Get().InFlight()) + " request(s) still in flight";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            App::RunFrames(1);
        }
        App::RunFrames(1);   // the answers are handed over after the poll that saw them end
    } else if (step.contains("down")) {
        if (!ReadPoint(step["down"], p)) { error = "\"down\" needs [x, y]"; return false; }
        return TouchAt(TouchPhase::Began, p, error);
    } else if (step.contains("move")) {
        if (!ReadPoint(step["move"], p)) { error = "\"move\" needs [x, y]"; return false; }
        return TouchAt(TouchPhase::Moved, p, error);
    } else if (step.contains("up")) {
        if (!ReadPoint(step["up"], p)) { error = "\"up\" needs [x, y]"; return false; }
        return TouchAt(TouchPhase::Ended, p, error);
    } else if (step.contains("drag")) {
        return Drag(step, error);
    } else if (step.contains("press")) {
        if (!step["press"].is_string()) { error = "\"press\" needs \"Component.Handler\""; return false; }
        // An index that is not an integer is treated like a missing one, which picks the topmost
        // button.
        int index = step.contains("index") && step["index"].is_number_integer() ? step["index"].get<int>() : -1;
        return Press(step["press"].get<std::string>(), index, error);
    } else if (step.contains("key")) {
        // A key pressed in one frame and released in the next, as a quick tap gives it.
        const KeyCode key = step["key"].is_string() ? KeyCodeNamed(step["key"].get<std::string>()) : KeyCode::None;
        if (key == KeyCode::None) { error = "\"key\" needs a key name (Escape, Back, Return, ...)"; return false; }
        Input::InjectKey(key, true);
        App::RunFrames(1);
        Input::InjectKey(key, false);
        App::RunFrames(1);
    } else if (step.contains("pause")) {
        if (!step["pause"].is_boolean()) { error = "\"pause\" needs true or false"; return false; }
        App::ReportPause(step["pause"].get<bool>());
        App::RunFrames(1);
    } else if (step.contains("screenshot")) {
        if (!step["screenshot"].is_string()) { error = "\"screenshot\" needs a file name"; return false; }
        if (!RenderSystem::Get().SaveScreenshot(step["screenshot"].get<std::string>())) {
            error = "cannot write " + step["screenshot"].get<std::string>();
            return false;
        }
    } else if (step.contains("dump")) {
        // A label that is not a string is written as its JSON text.
        Dump(step["dump"].is_string() ? step["dump"].get<std::string>() : DumpJson(step["dump"]), out);
    } else {
        // The map is sorted, so if a step holds several registered keys, the alphabetically first
        // one handles it.
        for (auto& [key, handler] : D().steps)
            if (step.contains(key)) return handler(step, error);
        error = "unknown step " + step.begin().key();
        return false;
    }
    return true;
}

// Returns 0 when the script ends or the app quits, and 1 at the first failing line; the lines
// after that are not run.
int ReplayDriver::Run(const std::string& scriptPath, std::ostream& out) {
    std::error_code ec;
    // Tested first because on some platforms a folder opens as a stream and reads as empty, which
    // would pass as a successful script. The error_code overload reports failure without throwing.
    if (std::filesystem::is_directory(scriptPath, ec)) {
        Log::Error("replay: " + scriptPath + " is a folder, not a script");
        return 1;
    }
    std::ifstream in(scriptPath);
    if (!in) {
        Log::Error("replay: cannot open " + scriptPath);
        return 1;
    }
    DriverState& d = D();
    // Installed once and kept after Run returns, so a second script does not collect each line
    // twice.
    if (!d.logObserver)
        d.logObserver = Log::AddObserver([](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Info) D().logLines.push_back(line);
        });
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so that reported numbers match the file.
        ++number;
        // The first test also accepts a lone carriage return as blank. It guarantees that the
        // second search finds a character, so the index is valid; "  # note" is skipped as a
        // comment.
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
        Json step;
        std::string error;
        if (!ParseJson(line, step, &error)) {
            Log::Error("replay: " + scriptPath + ":" + std::to_string(number) + ": not JSON: " + error);
            return 1;
        }
        if (!RunStep(step, out, error)) {
            Log::Error("replay: " + scriptPath + ":" + std::to_string(number) + ": " + error);
            return 1;
        }
        // A quit caused by a step is a normal end: the remaining lines are dropped and the result
        // is still 0.
        if (App::QuitRequested()) break;
    }
    return 0;
}
