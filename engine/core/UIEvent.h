#pragma once
// A list of callbacks a widget fires (a button's onClick). Calls bound in a view file keep the
// component type and handler name, so tools can find "the button bound to StartScene.PlayClicked".
#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

struct PersistentCall {
    Ref<Component> target;
    std::string component;   // type name, e.g. "StartScene"
    std::string method;      // handler name, e.g. "PlayClicked"
    std::function<void(Component*)> invoke;
};

class UIEvent {
public:
    std::vector<PersistentCall> persistent;

    int AddListener(std::function<void()> listener) {
        int id = nextId_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) { std::erase_if(listeners_, [id](auto& p) { return p.first == id; }); }
    void RemoveAllListeners() { listeners_.clear(); }
    bool BindsHandler(const std::string& component, const std::string& method) const {
        for (auto& p : persistent)
            if (p.component == component && p.method == method) return true;
        return false;
    }
    // Calls bound in files first, then those added in code; a destroyed target is skipped.
    void Invoke() const {
        auto calls = persistent;
        auto listeners = listeners_;
        for (auto& p : calls)
            if (Component* c = p.target.Get(); c && p.invoke) p.invoke(c);
        for (auto& [id, fn] : listeners) fn();
    }

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
};
