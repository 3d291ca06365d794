#pragma once
// One named event on its way to the listeners.
#include "game/frame/ITTEventData.h"

#include <memory>
#include <string>
#include <utility>

class TTEvent {
public:
    explicit TTEvent(std::string type) : eventType(std::move(type)) {}
    TTEvent(std::string type, std::shared_ptr<const ITTEventData> payload)
        : eventType(std::move(type)), data(std::move(payload)) {}

    // The payload as the event's own type, or nullptr when it carries none or another type.
    template <class T>
    const T* Data() const {
        return dynamic_cast<const T*>(data.get());
    }

    std::string eventType;
    std::shared_ptr<const ITTEventData> data;
};
