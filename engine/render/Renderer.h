#pragma once
// Base of the world renderers (sprites and lines): one draw-order rule for all of them —
// sortingOrder first, then hierarchy order, with the underlays (a line's outline) of one
// sortingOrder drawn before everything of that order — and how they meet sprite masks.
#include "engine/core/Component.h"
#include "engine/core/IFadeable.h"
#include "engine/core/Math.h"

class RenderFrame;
class TypeInfo;

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class Renderer : public Component, public IFadeable {
public:
    static void Reflect(TypeInfo& t);

    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // Fading (tweens): the renderer's overall alpha.
    float GetAlpha() const override = 0;
    void SetAlpha(float alpha) override = 0;

    // Appends this renderer's geometry to the frame (the render system calls it in draw order).
    virtual void Render(RenderFrame& frame) = 0;
    // Geometry drawn under everything of the same sortingOrder (so the segments of one line share
    // one outline instead of each edging over its neighbours).
    virtual bool HasUnderlay() const { return false; }
    virtual void RenderUnderlay(RenderFrame&) {}
    // World-space bounds (min, max); false when there is nothing to draw.
    virtual bool GetBounds(Vec2& min, Vec2& max) const = 0;
    // Whether something is animating that needs the next frame drawn.
    virtual bool IsAnimating() const { return false; }
};
