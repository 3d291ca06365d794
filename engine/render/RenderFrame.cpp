#include "engine/render/RenderFrame.h"

#include "engine/render/SpriteTextures.h"
#include "engine/resources/Sprite.h"

#include <cmath>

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
    Vec2 p[4] = {toPixels.Apply(Vec3{min.x, min.y}).xy(), toPixels.Apply(Vec3{max.x, min.y}).xy(),
                 toPixels.Apply(Vec3{max.x, max.y}).xy(), toPixels.Apply(Vec3{min.x, max.y}).xy()};
    // SDL2's software renderer fills two triangles with slightly different texture mappings (a seam
    // along the diagonal of a large quad) unless it can take the pair for an exact rectangle copy:
    // edges exactly on the pixel axes and the split along the top-left → bottom-right diagonal.
    // Edges a hair off the axes (a 180° turn leaves 1e-7) are snapped. A quarter-turned quad keeps the
    // other diagonal, because the rectangle copy would mirror it instead of turning it.
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    bool upright = near(p[0].y, p[1].y) && near(p[3].y, p[2].y) && near(p[0].x, p[3].x) && near(p[1].x, p[2].x);
    if (upright) {
        p[1].y = p[0].y, p[2].y = p[3].y;
        p[3].x = p[0].x, p[2].x = p[1].x;
    }
    bool diagonal02Falls = (p[2].x - p[0].x) * (p[2].y - p[0].y) > 0;   // 0–2 runs top-left → bottom-right
    int base = static_cast<int>(vertices.size());
    // Sprite coordinates are y up like node space; texture rows run down, hence 1 − y.
    vertices.push_back(MakeVertex(p[0], color, {uvMin.x, 1 - uvMin.y}));
    vertices.push_back(MakeVertex(p[1], color, {uvMax.x, 1 - uvMin.y}));
    vertices.push_back(MakeVertex(p[2], color, {uvMax.x, 1 - uvMax.y}));
    vertices.push_back(MakeVertex(p[3], color, {uvMin.x, 1 - uvMax.y}));
    if (upright == diagonal02Falls)
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    else
        for (int i : {0, 1, 3, 1, 2, 3}) indices.push_back(base + i);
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
