#pragma once
// The process-wide dispatcher of named events. Managers announce changes by name; views register a
// handler when they start and remove it when they are destroyed:
//
//   TTEventDispatcher::Instance()->AddEventListener("UpdateDiamonds", this, &MyView::OnUpdateDiamonds);
//   TTEventDispatcher::Instance()->DispatchEvent("UpdateDiamonds", DiamondsUpdate{balance, delta});
//   TTEventDispatcher::Instance()->RemoveEventListener("UpdateDiamonds", this, &MyView::OnUpdateDiamonds);
//
// Dispatch runs the handlers from the newest registration to the oldest, over the list as it was
// when the dispatch began. A listener removed during the dispatch (by itself or by another handler)
// is not called afterwards; one added during the dispatch is first called by the next dispatch.
// A listener whose target was destroyed without unregistering is skipped and dropped.
#include "game/frame/ITTEventData.h"
#include "engine/core/SceneSingleton.h"
#include "game/frame/TTEvent.h"
#include "game/frame/TTListenerSelector.h"

#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// One registration: the selector's target and the selector.
struct TTPairOfListenerAndSelector {
    ObjectHandle listener;
    TTListenerSelector selector;
    bool removed = false;   // set when unregistered, so a dispatch in progress skips it
    size_t code = 0;        // the selector's hash code
};

class TTEventDispatcher : public SceneSingleton<TTEventDispatcher> {
public:
    // False for an empty name. A duplicate is warned about and registered again.
    bool AddEventListener(const std::string& eventType, const TTListenerSelector& sel);
    bool HasEventListener(const std::string& eventType, const TTListenerSelector& sel) const;
    // Removes the oldest registration equal to sel; false when there is none.
    bool RemoveEventListener(const std::string& eventType, const TTListenerSelector& sel);
    void RemoveAllEventListenersWithTarget(const Object* target);
    // "" clears every event and answers true; a name empties that event's list and answers false.
    bool RemoveAllEventListeners(const std::string& eventType = "");

    template <class T, class M>
    bool AddEventListener(const std::string& eventType, T* target, M method) {
        return AddEventListener(eventType, TTListenerSelector(target, method));
    }
    template <class T, class M>
    bool HasEventListener(const std::string& eventType, T* target, M method) const {
        return HasEventListener(eventType, TTListenerSelector(target, method));
    }
    template <class T, class M>
    bool RemoveEventListener(const std::string& eventType, T* target, M method) {
        return RemoveEventListener(eventType, TTListenerSelector(target, method));
    }

    // Returns how many listeners the event had when the dispatch began (0: none).
    int DispatchEvent(const TTEvent& e);
    int DispatchEvent(const std::string& eventType) { return DispatchEvent(TTEvent(eventType)); }
    int DispatchEvent(const std::string& eventType, std::shared_ptr<const ITTEventData> data) {
        return DispatchEvent(TTEvent(eventType, std::move(data)));
    }
    template <class D>
        requires std::derived_from<D, ITTEventData>
    int DispatchEvent(const std::string& eventType, D data) {
        return DispatchEvent(TTEvent(eventType, std::make_shared<const D>(std::move(data))));
    }

    // Live registrations of an event (tests, debug panels).
    int ListenerCount(const std::string& eventType) const;
    // The names dispatched since the last call, oldest first (the replay driver's state dumps).
    std::vector<std::string> TakeDispatchedSinceLastDump();

private:
    using PairList = std::vector<std::shared_ptr<TTPairOfListenerAndSelector>>;
    // One event's registrations. A level of thousands of pieces registers and unregisters one by
    // one, so neither may walk the list: the pairs are found by their selector's hash code, a
    // removed pair stays in the list (marked) until the removed are half of it, and the dead are
    // swept only when the list has doubled since the last sweep.
    struct Listeners {
        PairList pairs;   // oldest first
        std::unordered_map<size_t, std::vector<TTPairOfListenerAndSelector*>> byCode;   // not removed, oldest first
        size_t removed = 0;   // marked pairs still in `pairs`
        size_t sizeAfterSweep = 0;
    };
    static TTPairOfListenerAndSelector* Find(const Listeners& listeners, const TTListenerSelector& sel);
    // Marks the pair removed and takes it out of `byCode`.
    static void Forget(Listeners& listeners, TTPairOfListenerAndSelector& pair);
    // Takes the pairs `drop` picks, and those already removed, out of the list.
    template <class Drop>
    static void Unlist(Listeners& listeners, Drop drop);
    static void DropDeadListeners(Listeners& listeners);

    std::map<std::string, Listeners> m_dictListeners;
    static constexpr size_t kMaxRecorded = 4096;
    std::vector<std::string> dispatched_;
};
