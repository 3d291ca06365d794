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

void RenderFrame::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color, bool snap) {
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
        // The rectangle copy rounds each quad's place and size apart: two slices meeting between
        // pixels leave a row or column of neither (a seam). Whole pixels meet exactly.
        if (snap) {
            p[0] = {std::round(p[0].x), std::round(p[0].y)};
            p[2] = {std::round(p[2].x), std::round(p[2].y)};
        }
        p[1] = {p[2].x, p[0].y};
        p[3] = {p[0].x, p[2].y};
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

void RenderFrame::Send(DrawCommand c, const std::vector<RectI>& clipRects, bool none) {
    if (c.vertexCount <= 0 || (c.indexCount <= 0 && !c.line) || none) return;
    if (clipRects.empty()) {
        backend.Draw(c);
        return;
    }
    c.clipped = true;
    for (const RectI& r : clipRects) {
        if (r.Empty()) continue;
        c.clip = r;
        backend.Draw(c);
    }
}

void RenderFrame::Submit(TextureId texture, const Object* source) {
    FlushLines();
    DrawCommand c;
    c.texture = texture;
    c.vertices = vertices.data();
    c.vertexCount = static_cast<int>(vertices.size());
    c.indices = indices.data();
    c.indexCount = static_cast<int>(indices.size());
    c.source = source;
    Send(c, clips, clipNone);
    vertices.clear();
    indices.clear();
}

TextureId RenderFrame::LineTexture(int key) {
    if (lineTextures_.empty()) lineTextures_.assign(LineBatch::kCoreSteps + 1, 0);
    TextureId& id = lineTextures_[static_cast<size_t>(key)];
    if (!id) {
        std::vector<uint8_t> rgba = backend.WantsPixels() ? LineBatch::DiscPixels(key) : std::vector<uint8_t>{};
        // Nearest: the texture is finer than the pixels it covers (see kTextureSize), and the GL
        // rasteriser in software then fetches one texel a pixel instead of four.
        id = backend.CreateTexture(LineBatch::kTextureSize, LineBatch::kTextureSize, rgba.empty() ? nullptr : rgba.data(),
                                   LineBatch::kTextureSize * 4, false);
    }
    return id;
}

void RenderFrame::AddLine(const LineBatch::Point* points, size_t count, float core, bool caps, const Object* source) {
    if (count < 2) return;
    const int key = LineBatch::CoreKey(core);
    const bool sameClip = clips == lineClips_ && clipNone == lineClipNone_;
    if (backend.DrawsLines()) {
        const bool carries = !path_.empty() && sameClip && key == pathKey_ && LineBatch::Chains(pathLast_, points[0]);
        if (!carries) {
            FlushLines();
            lineClips_ = clips;
            lineClipNone_ = clipNone;
            lineSource_ = source;
            pathKey_ = key;
            pathStartCap_ = caps;
        }
        for (size_t i = carries ? 1 : 0; i < count; ++i) {
            Vertex v = MakeVertex(points[i].p, points[i].color);
            v.u = points[i].half;
            path_.push_back(v);
        }
        pathLast_ = points[count - 1];
        pathEndCap_ = caps;
        return;
    }
    TextureId texture = LineTexture(key);
    if (!lines_.Empty() && (texture != lines_.Texture() || !sameClip)) FlushLines();
    if (lines_.Empty()) {
        lineClips_ = clips;
        lineClipNone_ = clipNone;
        lineSource_ = source;
    }
    lines_.Add(points, count, texture, caps);
}

void RenderFrame::FlushLines() {
    DrawCommand c;
    c.source = lineSource_;
    if (!path_.empty()) {
        c.vertices = path_.data();
        c.vertexCount = static_cast<int>(path_.size());
        c.line = true;
        c.shape = {static_cast<float>(pathKey_) / LineBatch::kCoreSteps, pathStartCap_, pathEndCap_};
        Send(c, lineClips_, lineClipNone_);
        path_.clear();
        return;
    }
    if (lines_.Empty()) return;
    lines_.Close();
    c.texture = lines_.Texture();
    c.vertices = lines_.Vertices().data();
    c.vertexCount = static_cast<int>(lines_.Vertices().size());
    c.indices = lines_.Indices().data();
    c.indexCount = static_cast<int>(lines_.Indices().size());
    Send(c, lineClips_, lineClipNone_);
    lines_.Clear();
}
