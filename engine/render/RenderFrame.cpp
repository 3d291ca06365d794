#include "engine/render/RenderFrame.h"

#include "engine/render/SpriteTextures.h"
#include "engine/resources/Sprite.h"

namespace {
uint8_t To8(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.f + 0.5f); }
}  // namespace

Vertex RenderFrame::MakeVertex(Vec2 p, Color c, Vec2 uv) {
    Vertex v;
    v.x = p.x;
    v.y = p.y;
    v.r = To8(c.r);
    v.g = To8(c.g);
    v.b = To8(c.b);
    v.a = To8(c.a);
    v.u = uv.x;
    v.v = uv.y;
    return v;
}

TextureId RenderFrame::SpriteTexture(const Sprite& sprite) { return SpriteTextures::Get(backend, sprite, rasterScale); }

void RenderFrame::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
    int base = static_cast<int>(vertices.size());
    // Sprite coordinates are y up like node space; texture rows run down, hence 1 − y.
    vertices.push_back(MakeVertex(toPixels.Apply(Vec3{min.x, min.y}).xy(), color, {uvMin.x, 1 - uvMin.y}));
    vertices.push_back(MakeVertex(toPixels.Apply(Vec3{max.x, min.y}).xy(), color, {uvMax.x, 1 - uvMin.y}));
    vertices.push_back(MakeVertex(toPixels.Apply(Vec3{max.x, max.y}).xy(), color, {uvMax.x, 1 - uvMax.y}));
    vertices.push_back(MakeVertex(toPixels.Apply(Vec3{min.x, max.y}).xy(), color, {uvMin.x, 1 - uvMax.y}));
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

void RenderFrame::Submit(TextureId texture, const Object* source) {
    if (!vertices.empty() && !indices.empty() && !clipNone) {
        DrawCommand c;
        c.texture = texture;
        c.vertices = vertices.data();
        c.vertexCount = static_cast<int>(vertices.size());
        c.indices = indices.data();
        c.indexCount = static_cast<int>(indices.size());
        c.source = source;
        if (clips.empty()) {
            backend.Draw(c);
        } else {
            c.clipped = true;
            for (const RectI& r : clips) {
                if (r.Empty()) continue;
                c.clip = r;
                backend.Draw(c);
            }
        }
    }
    vertices.clear();
    indices.clear();
}
