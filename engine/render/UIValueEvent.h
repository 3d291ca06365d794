#pragma once
// Listeners of a widget event that carries a value (an input field's text, a toggle's state).
#include <functional>
#include <utility>
#include <vector>

template <class T>
class UIValueEvent {
public:
    int AddListener(std::function<void(const T&)> listener) {
        int id = nextId_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) { std::erase_if(listeners_, [id](auto& p) { return p.first == id; }); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Over a copy, so listeners may add or remove listeners while it runs.
    void Invoke(const T& value) const {
        auto calls = listeners_;
        for (auto& [id, fn] : calls) fn(value);
    }
    bool Empty() const { return listeners_.empty(); }

private:
    std::vector<std::pair<int, std::function<void(const T&)>>> listeners_;
    int nextId_ = 1;
};
