#pragma once
// Draws a sprite at its node: size from the sprite's pixels and pixels per unit (or `size` for
// sliced and tiled modes), pivot from the sprite, tinted by `color`, optionally mirrored.
#include "engine/render/Renderer.h"
#include "engine/resources/Sprite.h"

#include <memory>

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
public:
    static void Reflect(TypeInfo& t);

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};   // world size in Sliced and Tiled modes

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    void Render(RenderFrame& frame) override;
    bool GetBounds(Vec2& min, Vec2& max) const override;

    // Local-space rectangle the sprite covers (before the node's transform).
    bool LocalRect(Vec2& min, Vec2& max) const;
};
