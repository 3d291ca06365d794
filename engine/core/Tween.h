#pragma once
// Tweens: see TweenManager for the loop's entry points. (The tween library lives in this folder.)
class TweenManager {
public:
    static void Tick(float deltaTime, float unscaledDeltaTime);
    static bool HasActiveTweens();
    static void KillAll();
};
