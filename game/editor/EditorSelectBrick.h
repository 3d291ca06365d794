#pragma once
// A button that selects one fixed piece of the palette.
#include "engine/core/Component.h"

#include <functional>

class TypeInfo;

class EditorSelectBrick : public Component {
public:
    static void Reflect(TypeInfo& t);

    int brickId = 1;
    std::function<void()> closeCallBack;

    void OnBrickClicked();
};
