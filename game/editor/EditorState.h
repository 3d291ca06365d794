#pragma once
// A picker of brick states: the picture of the chosen state, stepped by next and previous. The
// chosen state is not written into the placed pieces.
#include "engine/core/Component.h"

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
    // The picture of a state on an image (nothing for an unknown state).
    static void ShowState(Image* image, int id);

protected:
    void Start() override { OnStateSelected(selectStateId); }
};
