#pragma once
// A tab button's index in its tab bar.
#include "engine/core/Component.h"

class TypeInfo;

class ButtonConfig : public Component {
public:
    static void Reflect(TypeInfo& t);
    int index_ = 0;
};
