#pragma once
// A button of one brick state: sets it on the picker, selects piece 1 and closes.
#include "engine/core/Component.h"

#include <functional>

class EditorState;
class Image;
class TypeInfo;

class EditorSelectState : public Component {
public:
    static void Reflect(TypeInfo& t);

    Ref<EditorState> state;
    Ref<Image> image;
    int stateId = 0;
    std::function<void()> closeCallBack;

    void Init(int id);
    void OnBrickClicked();
};
