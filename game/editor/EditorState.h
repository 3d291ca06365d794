#pragma once
// A picker of brick states: the picture of the chosen state, stepped by next and previous. The
// chosen state is not written into the placed pieces.
#include "engine/core/Component.h"

#include <functional>

class Image;
class TypeInfo;

class EditorState : public Component {
public:
    static void Reflect(TypeInfo& t);

    Ref<Image> image;
    int selectStateId = 0;

    void OnNextClicked() { OnStateSelected(selectStateId + 1); }
    void OnPreClicked() { OnStateSelected(selectStateId - 1); }
    // Clamped to 0 … the id of the last state.
    void OnStateSelected(int id);

protected:
    void Start() override { OnStateSelected(selectStateId); }
};

// A button of one state: sets it on the picker, selects piece 1 and closes.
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
