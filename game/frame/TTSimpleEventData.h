#pragma once
// A general payload of one int, float or string (kept for events that need no type of their own).
#include "game/frame/ITTEventData.h"

#include <any>
#include <string>
#include <utility>

class TTSimpleEventData : public ITTEventData {
public:
    explicit TTSimpleEventData(int value) : intVal(value) {}
    explicit TTSimpleEventData(float value) : floatVal(value) {}
    explicit TTSimpleEventData(std::string value) : strVal(std::move(value)) {}

    std::any objVal;
    int intVal = 0;
    float floatVal = 0;
    std::string strVal;
};
