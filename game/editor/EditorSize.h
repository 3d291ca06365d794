#pragma once
// The grid size control: one row of the editor's size table at a time. While pieces are placed a
// change asks first, since it clears them.
#include "engine/core/Component.h"

#include <functional>

class EditorAddSub;
class Text;
class TypeInfo;

class EditorSize : public Component {
public:
    static void Reflect(TypeInfo& t);

    int width = 11;
    int height = 14;
    Ref<Text> lblSize;
    int sizeId = 0;                       // row of Constant::BrickSize
    std::function<void()> refreshAction;  // after every change
    Ref<EditorAddSub> blockNum;           // the count of placed pieces

    void OnAddSize() { ChangeSize(+1); }
    void OnSubSize() { ChangeSize(-1); }
    // The row with that width (the first row when none has it).
    void SetSize(int w, int h);
    void CheckSize();

private:
    void ChangeSize(int step);
};
