/*
 * Moves components in and out of the frame loop's lists as they go live or dead, and runs the
 * pending starts and per-frame callbacks from those lists. The lists hold plain pointers, and each
 * component remembers its slot in them, so removal needs no search. Removal only writes null into
 * the slot, which keeps the indices of a running pass valid; the gaps are closed once no pass is
 * running. Per-frame callbacks skip a component until started_ is set, so RunStarts has to come
 * before a pass if new components are to take part in it.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentLoop.h"
#include "engine/core/Routine.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <limits>
#include <typeindex>
#include <unordered_map>

namespace {
struct Lists {
    std::vector<Component*> loop[3];
    std::vector<Component*> starts;
    int iterating[3] = {0, 0, 0};
    bool dirty[3] = {false, false, false};
};
Lists& L() {
    static Lists l;
    return l;
}
const std::string& UnnamedType() {
    static const std::string s = "Component";
    return s;
}
}  // namespace

Component::~Component() = default;

static std::unordered_map<std::type_index, const std::string*>& TypeNames() {
    static std::unordered_map<std::type_index, const std::string*> m;
    return m;
}

// Keeps the pointer, not the text, so the string has to outlive the table. Registering a type
// again replaces its name.
void Component::RegisterTypeName(const std::type_info& type, const std::string* name) { TypeNames()[type] = name; }

const std::string& Component::TypeName() const {
    if (typeName_) return *typeName_;
    auto it = TypeNames().find(std::type_index(typeid(*this)));
    return it != TypeNames().end() ? *it->second : UnnamedType();
}

bool Component::IsActiveAndEnabled() const { return enabled_ && node_ && node_->ActiveInHierarchy() && !destroying_; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!node_ || !node_->ActiveInHierarchy() || destroying_) return;
    if (enabled && !live_) {
        // Set before the callback: an OnEnable that calls SetEnabled(false) then finds live_ true
        // and leaves the lists again.
        live_ = true;
        ComponentLoop::OnLive(this);
        OnEnable();
    } else if (!enabled && live_) {
        live_ = false;
        ComponentLoop::OnDead(this);
        OnDisable();
    }
}

// Clearing the flag makes this permanent, since OnLive skips lists whose flag is off. An override
// that calls the base version therefore takes itself off the list too.
void Component::Update() { callbackFlags_ &= ~kUpdate; ComponentLoop::DropFromList(this, 0); }
void Component::FixedUpdate() { callbackFlags_ &= ~kFixedUpdate; ComponentLoop::DropFromList(this, 1); }
void Component::LateUpdate() { callbackFlags_ &= ~kLateUpdate; ComponentLoop::DropFromList(this, 2); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!node_ || !node_->ActiveInHierarchy() || destroying_) {
        Log::Warning("StartRoutine on an inactive component: " + TypeName() + (node_ ? " on " + node_->name : ""));
        return {};
    }
    return {Routines::Start(this, std::move(routine))};
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) Routines::Stop(handle.id);
}

void Component::StopAllRoutines() { Routines::StopAllOf(this); }

// ---- the loop lists

static const uint8_t kFlagOfList[3] = {Component::kUpdate, Component::kFixedUpdate, Component::kLateUpdate};

void ComponentLoop::OnLive(Component* c) {
    Lists& l = L();
    for (int i = 0; i < 3; ++i) {
        if ((c->callbackFlags_ & kFlagOfList[i]) && c->loopSlot_[i] < 0) {
            c->loopSlot_[i] = static_cast<int>(l.loop[i].size());
            l.loop[i].push_back(c);
        }
    }
    if (!c->started_ && c->startSlot_ < 0) {
        c->startSlot_ = static_cast<int>(l.starts.size());
        l.starts.push_back(c);
    }
}

void ComponentLoop::DropFromList(Component* c, int i) {
    Lists& l = L();
    int slot = c->loopSlot_[i];
    if (slot < 0) return;
    l.loop[i][slot] = nullptr;
    c->loopSlot_[i] = -1;
    l.dirty[i] = true;
}

void ComponentLoop::OnDead(Component* c) {
    for (int i = 0; i < 3; ++i) DropFromList(c, i);
    if (c->startSlot_ >= 0) {
        L().starts[c->startSlot_] = nullptr;
        c->startSlot_ = -1;
    }
}

// Closes the gaps in place, keeping the order, and rewrites the slots of what moves: [A, null, B]
// becomes [A, B] and B's slot goes from 2 to 1. During a pass it does nothing and dirty stays set,
// as shifting entries would make the loop skip some.
void ComponentLoop::Compact(int i) {
    Lists& l = L();
    if (!l.dirty[i] || l.iterating[i]) return;
    auto& v = l.loop[i];
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r) {
        if (!v[r]) continue;
        v[w] = v[r];
        v[w]->loopSlot_[i] = static_cast<int>(w);
        ++w;
    }
    v.resize(w);
    l.dirty[i] = false;
}

void ComponentLoop::RunStarts() {
    Lists& l = L();
    // Starts may enable further components; they start in this same pass.
    while (!l.starts.empty()) {
        std::vector<Component*> batch;
        batch.swap(l.starts);
        // These slots index the queue just swapped out. Left as they were, OnDead would use them
        // on the new one.
        for (Component* c : batch)
            if (c) c->startSlot_ = -1;
        for (Component* c : batch) {
            // A component disabled by an earlier Start is passed over with started_ still false,
            // so OnLive queues it again when it next goes live.
            if (!c || c->started_ || !c->live_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// Goes by index and reads the size each turn, because a callback may append to this vector and
// move its storage.
template <class F> void ComponentLoop::RunList(int i, F call) {
    Lists& l = L();
    ++l.iterating[i];
    // Components added during the pass are appended; they have not started, so they wait a frame.
    for (size_t k = 0; k < l.loop[i].size(); ++k) {
        Component* c = l.loop[i][k];
        if (c && c->started_) call(c);
    }
    --l.iterating[i];
    Compact(i);
}

void ComponentLoop::RunFixedUpdate() { RunList(1, [](Component* c) { c->FixedUpdate(); }); }
void ComponentLoop::RunUpdate() { RunList(0, [](Component* c) { c->Update(); }); }
void ComponentLoop::RunLateUpdate() { RunList(2, [](Component* c) { c->LateUpdate(); }); }

bool ComponentLoop::HasPendingStarts() {
    for (Component* c : L().starts)
        if (c) return true;
    return false;
}

double ComponentLoop::SecondsUntilDue() {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& list : L().loop)
        for (Component* c : list) {
            if (!c) continue;
            due = std::min(due, c->SecondsUntilDue());
            // Nothing is sooner than now, so a due time of zero or less ends the search.
            if (due <= 0) return 0;
        }
    return due;
}

void ComponentLoop::Clear() {
    Lists& l = L();
    for (auto& v : l.loop) v.clear();
    l.starts.clear();
}
