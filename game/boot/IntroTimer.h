#pragma once
// Fires its event once, `seconds` of game time after the scene started: the first scene's view
// uses it to end its intro (the bar fills meanwhile when `bar` is set).
#include "engine/core/Component.h"
#include "engine/core/UIEvent.h"

class Image;
class TypeInfo;

class IntroTimer : public Component {
public:
    static void Reflect(TypeInfo& t);
    float seconds = 1.2f;
    Ref<Image> bar;
    UIEvent onDone;

protected:
    void Start() override;
    void Update() override;
    double SecondsUntilDue() const override { return done_ ? kNotDue : 0; }

private:
    float elapsed_ = 0;
    bool done_ = false;
};
