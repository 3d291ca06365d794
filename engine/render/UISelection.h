#pragma once
// The UI element with keyboard focus (an input field). Changing it deselects the old one first.
// The event system selects on presses; code may focus a field directly (ActivateInputField).
#include "engine/core/Component.h"

class UISelection {
public:
    static Component* Current();
    static void Set(Component* selected);
    static void Clear() { Set(nullptr); }
};
