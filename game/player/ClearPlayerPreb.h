#pragma once
// A development tool: placed in a scene, it wipes the whole preference store (the player record,
// the settings, everything) as soon as it is created.
#include "engine/core/Component.h"

class ClearPlayerPreb : public Component {
protected:
    void Awake() override;
};
