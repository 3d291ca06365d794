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

void RenderFrame::Send(TextureId texture, const Vertex* v, int vertexCount, const int* idx, int indexCount,
                       const std::vector<RectI>& clipRects, bool none, const Object* source, bool opaque) {
    if (vertexCount <= 0 || indexCount <= 0 || none) return;
    DrawCommand c;
    c.opaque = opaque;
    c.texture = texture;
    c.vertices = v;
    c.vertexCount = vertexCount;
    c.indices = idx;
    c.indexCount = indexCount;
    c.source = source;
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
    Send(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()),
         clips, clipNone, source);
    vertices.clear();
    indices.clear();
}

// The inset disc (round caps of one triangle) wherever lines are drawn whole; where opaque fills
// are cheap (the software renderer) bands are cut, their sides laid on the whole disc's texels.
float RenderFrame::LineDisc() const {
    return backend.PrefersOpaqueFills() ? LineBatch::kWholeDisc : LineBatch::kInsetDisc;
}

TextureId RenderFrame::LineTexture(int key) {
    if (lineTextures_.empty()) lineTextures_.assign(LineBatch::kCoreSteps + 1, 0);
    TextureId& id = lineTextures_[static_cast<size_t>(key)];
    if (!id) {
        std::vector<uint8_t> rgba = backend.WantsPixels() ? LineBatch::DiscPixels(key, LineDisc()) : std::vector<uint8_t>{};
        // Nearest: the texture is finer than the pixels it covers (see kTextureSize), and the GL
        // rasteriser in software then fetches one texel a pixel instead of four.
        id = backend.CreateTexture(LineBatch::kTextureSize, LineBatch::kTextureSize, rgba.empty() ? nullptr : rgba.data(),
                                   LineBatch::kTextureSize * 4, false);
    }
    return id;
}

void RenderFrame::AddLine(const LineBatch::Point* points, size_t count, float core, bool caps, const Object* source,
                          LineBatch::Cut cut) {
    if (count < 2) return;
    TextureId texture = LineTexture(LineBatch::CoreKey(core));
    if (!lines_.Empty() && (texture != lines_.Texture() || clips != lineClips_ || clipNone != lineClipNone_ ||
                            lines_.Reorders(points[0], cut)))
        FlushLines();
    if (lines_.Empty()) {
        lines_.SetDisc(LineDisc());
        lineClips_ = clips;
        lineClipNone_ = clipNone;
        lineSource_ = source;
    }
    lines_.Add(points, count, texture, caps, cut);
}

void RenderFrame::FlushLines() {
    if (lines_.Empty()) return;
    lines_.Close();
    const auto& fv = lines_.FillVertices();
    const auto& fi = lines_.FillIndices();
    Send(0, fv.data(), static_cast<int>(fv.size()), fi.data(), static_cast<int>(fi.size()), lineClips_, lineClipNone_,
         lineSource_, true);
    const auto& v = lines_.Vertices();
    const auto& idx = lines_.Indices();
    Send(lines_.Texture(), v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), lineClips_,
         lineClipNone_, lineSource_);
    lines_.Clear();
}
