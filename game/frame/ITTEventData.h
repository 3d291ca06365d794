#pragma once
// Marker base of event payloads. Each event that carries data has one payload type of its own
// (DiamondsUpdate for "UpdateDiamonds"); listeners read it with TTEvent::Data<T>().
class ITTEventData {
public:
    virtual ~ITTEventData() = default;
};
