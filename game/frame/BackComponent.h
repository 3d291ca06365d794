#pragma once
// The back control of the shared game selection: leaves for "SelectScene".
#include "engine/core/Component.h"

class TypeInfo;

class BackComponent : public Component {
public:
    static void Reflect(TypeInfo& t);
    void OnBackClicked();
};
