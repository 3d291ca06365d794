#pragma once
// A number widget: add, subtract, set or type a count, kept within its bounds when `limit` is set.
#include "engine/core/Component.h"

#include <functional>
#include <string>

class InputField;
class Text;
class TypeInfo;

class EditorAddSub : public Component {
public:
    static void Reflect(TypeInfo& t);

    int count = 0;
    bool limit = true;
    int minCount = 0;
    int maxCount = 0;
    Ref<Text> lblCount;
    Ref<InputField> inputField;
    std::function<void(int)> changeAction;   // only for a value already inside the bounds

    void OnAddClicked() { SetCount(count + 1); }
    void OnSubClicked() { SetCount(count - 1); }
    // Typed text that is not a number puts the old count back.
    void OnInputFieldChanged(const std::string& text);
    void SetCount(int c);

protected:
    void Start() override;

private:
    void Show();
};
