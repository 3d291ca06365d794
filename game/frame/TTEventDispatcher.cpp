/*
 * Keeps, for each event name, a list of registrations in order of arrival and an index of the same
 * pairs by hash code. The list owns the pairs and the index holds bare pointers, so a pair must
 * leave the index before the list lets go of it. Removal mostly just marks a pair, and Unlist
 * later takes the marked ones out in one pass. Dispatch works on a copy of the list, whose shared
 * ownership keeps pairs valid while handlers change the registrations.
 */
#include "game/frame/TTEventDispatcher.h"

#include "engine/platform/Log.h"

#include <algorithm>

namespace {

std::string TextOf(const Object* target) {
    if (!target) return "null";
    if (auto* c = dynamic_cast<const Component*>(target))
        return c->TypeName() + (c->node() ? " on " + c->node()->name : std::string());
    if (auto* n = dynamic_cast<const Node*>(target)) return n->name;
    return "Object#" + std::to_string(target->InstanceId());
}

}  // namespace

// The hash only narrows the search, since different selectors may share a code; equality decides.
// Buckets are filled in order, so the first match is the oldest.
TTPairOfListenerAndSelector* TTEventDispatcher::Find(const Listeners& listeners, const TTListenerSelector& sel) {
    auto same = listeners.byCode.find(sel.HashCode());
    if (same == listeners.byCode.end()) return nullptr;
    for (TTPairOfListenerAndSelector* pair : same->second)
        if (pair->selector == sel) return pair;
    return nullptr;
}

// The pair must still be in byCode, because the look-up result is used unchecked; calling this
// twice for one pair is not allowed.
void TTEventDispatcher::Forget(Listeners& listeners, TTPairOfListenerAndSelector& pair) {
    pair.removed = true;
    auto same = listeners.byCode.find(pair.code);
    std::erase(same->second, &pair);
    if (same->second.empty()) listeners.byCode.erase(same);
}

template <class Drop>
void TTEventDispatcher::Unlist(Listeners& listeners, Drop drop) {
    std::erase_if(listeners.pairs, [&](const auto& pair) {
        // A marked pair has already left byCode, so it must not reach Forget again.
        if (pair->removed) return true;
        if (!drop(*pair)) return false;
        Forget(listeners, *pair);
        return true;
    });
    listeners.removed = 0;
}

void TTEventDispatcher::DropDeadListeners(Listeners& listeners) {
    Unlist(listeners, [](const TTPairOfListenerAndSelector& pair) { return !pair.selector.TargetAlive(); });
    listeners.sizeAfterSweep = listeners.pairs.size();
}

bool TTEventDispatcher::AddEventListener(const std::string& eventType, const TTListenerSelector& sel) {
    if (eventType.empty()) return false;
    Listeners& listeners = m_dictListeners[eventType];
    if (Find(listeners, sel)) Log::Warning("重复监听！type=" + eventType);
    // The floor of 8 keeps short lists from being swept over and over: the first sweep comes at 16
    // pairs, and after one that leaves 100 the next comes at 200.
    if (listeners.pairs.size() >= 2 * std::max<size_t>(listeners.sizeAfterSweep, 8)) DropDeadListeners(listeners);
    // Stored with the pair so that Forget can find its bucket without hashing again.
    const size_t code = sel.HashCode();
    listeners.pairs.push_back(std::make_shared<TTPairOfListenerAndSelector>(
        TTPairOfListenerAndSelector{sel.TargetHandle(), sel, false, code}));
    listeners.byCode[code].push_back(listeners.pairs.back().get());
    return true;
}

bool TTEventDispatcher::HasEventListener(const std::string& eventType, const TTListenerSelector& sel) const {
    auto it = m_dictListeners.find(eventType);
    return it != m_dictListeners.end() && Find(it->second, sel);
}

bool TTEventDispatcher::RemoveEventListener(const std::string& eventType, const TTListenerSelector& sel) {
    auto it = m_dictListeners.find(eventType);
    if (it == m_dictListeners.end()) return false;
    Listeners& listeners = it->second;
    TTPairOfListenerAndSelector* pair = Find(listeners, sel);   // the oldest equal registration
    if (!pair) return false;
    Forget(listeners, *pair);
    // In a list of 10, five removals leave only marks and the sixth triggers the clean-up. The
    // filter picks nothing itself, so only marked pairs go.
    if (2 * ++listeners.removed > listeners.pairs.size()) Unlist(listeners, [](const auto&) { return false; });
    return true;
}

// A null target removes nothing and is only logged.
void TTEventDispatcher::RemoveAllEventListenersWithTarget(const Object* target) {
    if (target) {
        const ObjectHandle handle = target->Handle();
        for (auto& [name, listeners] : m_dictListeners)
            Unlist(listeners, [&](const TTPairOfListenerAndSelector& pair) { return pair.listener == handle; });
    }
    Log::Info("removeAllEventListenersWithTarget by " + TextOf(target));
}

bool TTEventDispatcher::RemoveAllEventListeners(const std::string& eventType) {
    auto all = [](const TTPairOfListenerAndSelector&) { return true; };
    if (eventType.empty()) {
        // Clearing the map alone would not mark the pairs, and a dispatch in progress would go on
        // calling them from its copy.
        for (auto& [name, listeners] : m_dictListeners) Unlist(listeners, all);
        m_dictListeners.clear();
        return true;
    }
    if (auto it = m_dictListeners.find(eventType); it != m_dictListeners.end()) Unlist(it->second, all);
    return false;
}

int TTEventDispatcher::DispatchEvent(const TTEvent& e) {
    // Kept for the replay driver's dumps; bounded in case nothing ever takes them.
    if (dispatched_.size() >= kMaxRecorded) dispatched_.erase(dispatched_.begin(), dispatched_.begin() + kMaxRecorded / 2);
    dispatched_.push_back(e.eventType);
    auto it = m_dictListeners.find(e.eventType);
    if (it == m_dictListeners.end()) return 0;
    // Takes out marked pairs as well as dead ones, so the copy below starts with live
    // registrations only.
    DropDeadListeners(it->second);
    // Handlers may add or remove listeners (even of this event) while we run: walk a copy, and
    // consult each pair's removed flag so nothing unregistered is called.
    const PairList snapshot = it->second.pairs;
    for (auto pair = snapshot.rbegin(); pair != snapshot.rend(); ++pair) {
        if ((*pair)->removed) continue;
        if (!(*pair)->selector.TargetAlive()) continue;   // destroyed mid-dispatch; dropped next time
        (*pair)->selector(e);
    }
    // Counted from the copy, because a handler may have cleared the map and left the iterator
    // invalid. Listeners skipped during the run are included.
    return static_cast<int>(snapshot.size());
}

int TTEventDispatcher::ListenerCount(const std::string& eventType) const {
    auto it = m_dictListeners.find(eventType);
    if (it == m_dictListeners.end()) return 0;
    // The list's size would be too high, as it can still hold marked pairs and destroyed targets.
    return static_cast<int>(std::count_if(it->second.pairs.begin(), it->second.pairs.end(),
                                          [](const auto& pair) { return !pair->removed && pair->selector.TargetAlive(); }));
}

std::vector<std::string> TTEventDispatcher::TakeDispatchedSinceLastDump() {
    std::vector<std::string> out;
    // The swap hands the names over and leaves the record empty for the next call.
    out.swap(dispatched_);
    return out;
}
