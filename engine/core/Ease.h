#pragma once
// Easing curves of the tween library. Every curve maps 0 → 0 and 1 → 1 exactly (Back and Elastic
// overshoot in between), so a tween always lands on its end value.
#include <functional>

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// A custom curve: normalised time 0..1 in, progress out (used as given; 0 and 1 are not forced).
using EaseCurve = std::function<float(float)>;

// The library's default ease for tweens (sequences default to Linear on their own timeline).
constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress of `ease` at normalised time t (clamped to 0..1).
float EaseValue(Ease ease, float t);
