#pragma once
// A dot that follows the dark mode: the image on its node takes the dark or the light dot colour.
#include "engine/core/Component.h"

class TTEvent;
class TypeInfo;

class Dot : public Component {
public:
    static void Reflect(TypeInfo&) {}
    void UpdateColor();
    void OnUpdateDarkMode(const TTEvent&) { UpdateColor(); }

protected:
    void Start() override;
    void OnDestroy() override;
};
