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

void TTEventDispatcher::DropDeadListeners(PairList& list) {
    std::erase_if(list, [](const auto& pair) {
        if (pair->selector.TargetAlive()) return false;
        pair->removed = true;
        return true;
    });
}

bool TTEventDispatcher::AddEventListener(const std::string& eventType, const TTListenerSelector& sel) {
    if (eventType.empty()) return false;
    if (HasEventListener(eventType, sel)) Log::Warning("重复监听！type=" + eventType);
    PairList& list = m_dictListeners[eventType];
    DropDeadListeners(list);
    list.push_back(std::make_shared<TTPairOfListenerAndSelector>(
        TTPairOfListenerAndSelector{sel.TargetHandle(), sel, false}));
    return true;
}

bool TTEventDispatcher::HasEventListener(const std::string& eventType, const TTListenerSelector& sel) const {
    auto it = m_dictListeners.find(eventType);
    if (it == m_dictListeners.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const auto& pair) { return pair->selector == sel; });
}

bool TTEventDispatcher::RemoveEventListener(const std::string& eventType, const TTListenerSelector& sel) {
    auto it = m_dictListeners.find(eventType);
    if (it == m_dictListeners.end()) return false;
    PairList& list = it->second;
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& pair) { return pair->selector == sel; });
    if (found == list.end()) return false;
    (*found)->removed = true;
    list.erase(found);
    return true;
}

void TTEventDispatcher::RemoveAllEventListenersWithTarget(const Object* target) {
    if (target) {
        const ObjectHandle handle = target->Handle();
        for (auto& [name, list] : m_dictListeners)
            std::erase_if(list, [&](const auto& pair) {
                if (!(pair->listener == handle)) return false;
                pair->removed = true;
                return true;
            });
    }
    Log::Info("removeAllEventListenersWithTarget by " + TextOf(target));
}

bool TTEventDispatcher::RemoveAllEventListeners(const std::string& eventType) {
    auto markAll = [](PairList& list) {
        for (auto& pair : list) pair->removed = true;
        list.clear();
    };
    if (eventType.empty()) {
        for (auto& [name, list] : m_dictListeners) markAll(list);
        m_dictListeners.clear();
        return true;
    }
    if (auto it = m_dictListeners.find(eventType); it != m_dictListeners.end()) markAll(it->second);
    return false;
}

int TTEventDispatcher::DispatchEvent(const TTEvent& e) {
    // Kept for the replay driver's dumps; bounded in case nothing ever takes them.
    if (dispatched_.size() >= kMaxRecorded) dispatched_.erase(dispatched_.begin(), dispatched_.begin() + kMaxRecorded / 2);
    dispatched_.push_back(e.eventType);
    auto it = m_dictListeners.find(e.eventType);
    if (it == m_dictListeners.end()) return 0;
    DropDeadListeners(it->second);
    // Handlers may add or remove listeners (even of this event) while we run: walk a copy, and
    // consult each pair's removed flag so nothing unregistered is called.
    const PairList snapshot = it->second;
    for (auto pair = snapshot.rbegin(); pair != snapshot.rend(); ++pair) {
        if ((*pair)->removed) continue;
        if (!(*pair)->selector.TargetAlive()) continue;   // destroyed mid-dispatch; dropped next time
        (*pair)->selector(e);
    }
    return static_cast<int>(snapshot.size());
}

int TTEventDispatcher::ListenerCount(const std::string& eventType) const {
    auto it = m_dictListeners.find(eventType);
    if (it == m_dictListeners.end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [](const auto& pair) { return pair->selector.TargetAlive(); }));
}

std::vector<std::string> TTEventDispatcher::TakeDispatchedSinceLastDump() {
    std::vector<std::string> out;
    out.swap(dispatched_);
    return out;
}
