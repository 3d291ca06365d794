#pragma once
// Counts the number in a text from one value to another over `time_` seconds:
//
//   auto* anim = label->node()->AddComponent<NumberAnimation>();
//   anim->Init("+", "");
//   anim->SetTime(0.4f);
//   anim->PlayNumAnim(10, 20, [] { ... });   // ends exactly on "+20"
#include "engine/core/Component.h"

#include <functional>
#include <string>

class Text;
class TypeInfo;

class NumberAnimation : public Component {
public:
    static void Reflect(TypeInfo& t);

    bool animing = false;
    int startNum = 0;
    int endNum = 0;
    float step = 0;          // units per second
    float time_ = 0.8f;      // seconds from start to end
    Ref<Text> label;
    std::function<void()> endCallback;
    std::string prefix;
    std::string suffix;
    float elapsedTime = 0;
    float lastVibrateTime = 0;   // not used

    // Takes the text on its own node.
    void Init(const std::string& prefix, const std::string& suffix);
    void SetTime(float t) { time_ = t; }
    void PlayNumAnim(int start, int end, std::function<void()> endAction);

protected:
    void Update() override;
    double SecondsUntilDue() const override { return animing ? 0 : kNotDue; }

private:
    void Show(long long value);
};
