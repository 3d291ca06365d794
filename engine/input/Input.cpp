/*
 * Buffers raw input events and turns them into one steady snapshot of touches, buttons, keys and
 * text per frame. The Queue and Inject methods only append to the queue; Update clears the last
 * frame's edges and then applies events in order until one has to wait, which leaves it and all
 * later ones for the next frame. The getters read the shared State, so touches, buttons, keys and
 * text stay the same between two calls of Update unless Reset comes in between.
 */
#include "engine/input/Input.h"

#include "engine/render/Camera.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <set>
#include <variant>
#include <vector>

namespace {
struct MouseButtonEvent { int button; bool down; Vec2 pos; };
struct MouseMoveEvent { Vec2 pos; };
struct FingerEvent { int finger; TouchPhase phase; Vec2 pos; };
struct KeyEvent { KeyCode key; bool down; };
struct TextEvent { std::string utf8; };
using Event = std::variant<MouseButtonEvent, MouseMoveEvent, FingerEvent, KeyEvent, TextEvent>;

// framePos is where the finger stood when the frame began and is the base of the reported delta;
// order grows with each new finger and sorts them by age.
struct Finger {
    int id = 0;
    Vec2 pos, framePos;
    TouchPhase phase = TouchPhase::Began;
    uint64_t order = 0;
    bool changed = false;   // began or ended this frame
};

// held and keysHeld last across frames, while down, up, keysDown, keysUp and text live for one
// frame. sdlFingers changes when events are queued, not when they are applied.
struct State {
    std::deque<Event> queue;
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
    uint64_t nextOrder = 1;
    std::array<bool, 3> held{}, down{}, up{};
    Vec2 mouse;
    std::set<KeyCode> keysHeld, keysDown, keysUp;
    std::string text;
    std::map<long long, int> sdlFingers;   // SDL finger id → our finger id (1, 2, …)
};

State& S() {
    static State s;
    return s;
}

Finger* FindFinger(int id) {
    for (Finger& f : S().fingers)
        if (f.id == id) return &f;
    return nullptr;
}

// Applies one event; false when it must wait for the next frame (its finger, button or key
// already changed this frame), which holds back every later event too so order is kept.
bool Apply(const Event& e) {
    // An event that returns false is applied again next frame, so it must leave the state as it
    // was. The one exception is a Began for a finger that is still down, which cancels the old
    // finger first.
    State& s = S();
    if (auto* f = std::get_if<FingerEvent>(&e)) {
        Finger* finger = FindFinger(f->finger);
        switch (f->phase) {
            case TouchPhase::Began:
                if (finger) {
                    if (finger->changed) return false;
                    // The old finger is reported as Canceled in this frame; the next Update
                    // removes it, and the waiting Began then adds the new one.
                    finger->phase = TouchPhase::Canceled;   // a finger that never ended
                    finger->changed = true;
                    return false;
                }
                s.fingers.push_back({f->finger, f->pos, f->pos, TouchPhase::Began, s.nextOrder++, true});
                return true;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (!finger) return true;   // a move of no finger: nothing to do
                // A move right after Began waits a frame, so the press is reported at the point
                // where it landed.
                if (finger->changed) return false;
                // Several moves in one frame merge: from (10, 10) through (14, 10) to (20, 10)
                // gives a single Moved touch with delta (10, 0). A move to the same point leaves
                // the phase alone.
                if (!(finger->pos == f->pos)) {
                    finger->pos = f->pos;
                    finger->phase = TouchPhase::Moved;
                }
                return true;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (!finger) return true;
                if (finger->changed) return false;
                finger->pos = f->pos;
                finger->phase = f->phase;
                finger->changed = true;
                return true;
        }
        return true;
    }
    if (auto* b = std::get_if<MouseButtonEvent>(&e)) {
        if (b->button < 0 || b->button > 2) return true;
        size_t i = static_cast<size_t>(b->button);
        // One edge per button and frame: when press and release are queued together, the release
        // waits for the next Update.
        if (s.down[i] || s.up[i]) return false;
        if (b->button == 0) {
            // The left button is finger 0.
            FingerEvent fe{0, b->down ? TouchPhase::Began : TouchPhase::Ended, b->pos};
            // The finger goes first; if it has to wait, the whole button event waits, which keeps
            // finger 0 and the left button changing in the same frame.
            if (!Apply(fe)) return false;
        }
        s.mouse = b->pos;
        // Repeating the state the button already has moves the mouse but reports no new edge.
        if (b->down == s.held[i]) return true;
        s.held[i] = b->down;
        (b->down ? s.down : s.up)[i] = true;
        return true;
    }
    if (auto* m = std::get_if<MouseMoveEvent>(&e)) {
        if (s.held[0]) {
            FingerEvent fe{0, TouchPhase::Moved, m->pos};
            if (!Apply(fe)) return false;
        }
        s.mouse = m->pos;
        return true;
    }
    if (auto* k = std::get_if<KeyEvent>(&e)) {
        if (s.keysDown.count(k->key) || s.keysUp.count(k->key)) return false;
        bool held = s.keysHeld.count(k->key) > 0;
        if (k->down == held) return true;   // key repeat
        if (k->down) s.keysHeld.insert(k->key), s.keysDown.insert(k->key);
        else s.keysHeld.erase(k->key), s.keysUp.insert(k->key);
        return true;
    }
    // Text never has to wait for itself, so several text events in one frame are joined in order.
    if (auto* t = std::get_if<TextEvent>(&e)) s.text += t->utf8;
    return true;
}
}  // namespace

void Input::Update() {
    State& s = S();
    s.down = {};
    s.up = {};
    s.keysDown.clear();
    s.keysUp.clear();
    s.text.clear();
    // Finished fingers stayed listed for one frame so that their last phase could be read. They
    // must go before the loop below, which would turn them into Stationary ones.
    std::erase_if(s.fingers, [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });
    for (Finger& f : s.fingers) {
        f.phase = TouchPhase::Stationary;
        f.framePos = f.pos;
        f.changed = false;
    }
    while (!s.queue.empty() && Apply(s.queue.front())) s.queue.pop_front();
    s.touches.clear();
    std::sort(s.fingers.begin(), s.fingers.end(), [](const Finger& a, const Finger& b) { return a.order < b.order; });
    for (const Finger& f : s.fingers) s.touches.push_back({f.id, f.pos, f.pos - f.framePos, f.phase});
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

// An index out of range gives a default Touch, whose id 0 and phase Began look like a real press,
// so check touchCount() first.
Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().held[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().down[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().up[static_cast<size_t>(b)]; }
Vec3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }

bool Input::GetKey(KeyCode key) { return S().keysHeld.count(key) > 0; }
bool Input::GetKeyDown(KeyCode key) { return S().keysDown.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { return S().keysUp.count(key) > 0; }
// The reference points at the live string, which the next Update clears; copy it to keep the text.
const std::string& Input::inputString() { return S().text; }

// For finger 0 a cancel is queued as a button release, so it is read back as Ended, not Canceled.
void Input::InjectTouch(TouchPhase phase, Vec2 pos, int fingerId) {
    if (fingerId == 0) {
        // Finger 0 is the mouse, so code reading either sees the same press.
        if (phase == TouchPhase::Began) QueueMouseButton(0, true, pos);
        else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) QueueMouseButton(0, false, pos);
        else QueueMouseMove(pos);
        return;
    }
    S().queue.push_back(FingerEvent{fingerId, phase, pos});
}

void Input::InjectKey(KeyCode key, bool down) { QueueKey(key, down); }
void Input::InjectText(const std::string& utf8) { QueueText(utf8); }

Vec2 Input::WorldToScreen(Vec3 world) {
    Camera* cam = Camera::main();
    return cam ? cam->WorldToScreenPoint(world).xy() : Vec2{};
}

void Input::QueueMouseButton(int button, bool down, Vec2 pos) { S().queue.push_back(MouseButtonEvent{button, down, pos}); }
void Input::QueueMouseMove(Vec2 pos) { S().queue.push_back(MouseMoveEvent{pos}); }

void Input::QueueFinger(long long sdlFingerId, TouchPhase phase, Vec2 pos) {
    State& s = S();
    auto it = s.sdlFingers.find(sdlFingerId);
    if (it == s.sdlFingers.end()) {
        // Moves and releases of a finger whose press was not seen are dropped.
        if (phase != TouchPhase::Began) return;
        auto taken = [&](int id) {
            for (auto& [sdl, ours] : s.sdlFingers)
                if (ours == id) return true;
            return false;
        };
        // Takes the lowest free id: with fingers 1 and 2 down, lifting 1 lets the next finger
        // become 1 again.
        int id = 1;
        while (taken(id)) ++id;
        it = s.sdlFingers.emplace(sdlFingerId, id).first;
    }
    s.queue.push_back(FingerEvent{it->second, phase, pos});
    // The id is free as soon as the release is queued. A new finger may reuse it at once, because
    // its Began waits in Apply until the ended finger has been removed.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) s.sdlFingers.erase(it);
}

void Input::QueueKey(KeyCode key, bool down) { S().queue.push_back(KeyEvent{key, down}); }
void Input::QueueText(const std::string& utf8) { S().queue.push_back(TextEvent{utf8}); }
// True right after an Update means that events were held back and need another frame.
bool Input::HasPendingEvents() { return !S().queue.empty(); }
// A finger that ended this frame still counts until the next Update.
bool Input::AnyTouchHeld() { return !S().fingers.empty(); }
void Input::Reset() { S() = State{}; }
