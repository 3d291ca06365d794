/*
 * Draws a sprite as one or more textured quads in its node's local space. Render takes the
 * rectangle from LocalRect, fetches the texture, lets SliceGeometry split the rectangle in the
 * sliced and tiled modes, mirrors the quads and submits them together. GetBounds carries the same
 * rectangle to world space, so bounds and drawing agree.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderEnums.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SliceGeometry.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include <algorithm>
#include <utility>

void SpriteRenderer::Reflect(TypeInfo& t) {
    Renderer::Reflect(t);
    t.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size);
}

bool SpriteRenderer::LocalRect(Vec2& min, Vec2& max) const {
    if (!sprite) return false;
    Vec2 s = drawMode == SpriteDrawMode::Simple ? sprite->WorldSize() : size;
    min = {-sprite->pivot.x * s.x, -sprite->pivot.y * s.y};
    max = min + s;
    // min and max are written even when the size is not positive, so callers must go by the
    // result.
    return s.x > 0 && s.y > 0;
}

bool SpriteRenderer::GetBounds(Vec2& min, Vec2& max) const {
    Vec2 a, b;
    if (!LocalRect(a, b)) return false;
    node()->LocalToWorld().RectBounds(a, b, min, max);
    return true;
}

void SpriteRenderer::Render(RenderFrame& frame) {
    Vec2 min, max;
    if (!LocalRect(min, max) || color.a <= 0) return;
    TextureId tex = frame.SpriteTexture(*sprite);
    if (!tex) return;
    frame.toPixels = frame.worldToPixels * node()->LocalToWorld();
    // Tiles past this number are not drawn. The array also has room for the nine quads of a sliced
    // sprite.
    constexpr int kMaxTiles = 256;
    UVQuad quads[kMaxTiles];
    int n = 1;
    if (drawMode == SpriteDrawMode::Sliced)
        n = SliceGeometry::Sliced(min, max, {float(sprite->pixelWidth), float(sprite->pixelHeight)}, sprite->border,
                                  1.f / sprite->pixelsPerUnit, true, quads);
    else if (drawMode == SpriteDrawMode::Tiled)
        n = SliceGeometry::Tiled(min, max, sprite->WorldSize(), quads, kMaxTiles);
    else
        quads[0] = {min, max};
    for (int i = 0; i < n; ++i) {
        UVQuad q = quads[i];
        // Mirroring is about the pivot (the node's origin), as the sprite's pivot stays put.
        if (flipX) {
            // Reads from quads[i] because q.min.x is already overwritten when q.max.x is set: 1..3
            // becomes -3..-1. Swapping the sprite coordinates turns the picture along with its
            // rectangle.
            q.min.x = -quads[i].max.x, q.max.x = -quads[i].min.x;
            std::swap(q.uvMin.x, q.uvMax.x);
        }
        if (flipY) {
            q.min.y = -quads[i].max.y, q.max.y = -quads[i].min.y;
            std::swap(q.uvMin.y, q.uvMax.y);
        }
        Color c = color;
        c.a *= frame.alpha;
        frame.AddQuad(q.min, q.max, q.uvMin, q.uvMax, c, n > 1);
    }
    frame.Submit(tex, this);
}
