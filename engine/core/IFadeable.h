#pragma once
// Anything with an opacity that a fade tween can drive: sprite renderers, UI images and texts,
// canvas groups. Render components implement it; Tweens::Fade finds it by dynamic_cast.
class IFadeable {
public:
    virtual ~IFadeable() = default;
    virtual float GetAlpha() const = 0;   // 0 … 1
    virtual void SetAlpha(float alpha) = 0;
};
