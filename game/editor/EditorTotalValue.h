#pragma once
// A count with add and subtract buttons that only report the clicks.
#include "engine/core/Component.h"

#include <functional>

class Text;
class TypeInfo;

class EditorTotalValue : public Component {
public:
    static void Reflect(TypeInfo& t);

    int count = 0;
    Ref<Text> lblCount;
    std::function<void()> addCallback;
    std::function<void()> subCallback;

    void OnAddClicked() {
        if (addCallback) addCallback();
    }
    void OnSubClicked() {
        if (subCallback) subCallback();
    }
    void SetCount(int c);
};
