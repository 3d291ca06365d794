#include "engine/render/LineBatch.h"

#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kSize = static_cast<float>(LineBatch::kTextureSize);
// Segments sample three rows around the middle one, so that the software renderer, which turns an
// upright quad into a rectangle copy, copies rows and not an empty rectangle.
constexpr float kRowA = (LineBatch::kTextureSize / 2 - 1) / kSize;
constexpr float kRowB = (LineBatch::kTextureSize / 2 + 2) / kSize;
// A turn sharper than this (cosine of half the turn) is closed by a disc instead of a mitre.
constexpr float kMitreLimit = 0.7f;

bool SameColor(const Color& a, const Color& b) {
    auto q = [](float v) { return static_cast<int>(Clamp01(v) * 255.f + 0.5f); };
    return q(a.r) == q(b.r) && q(a.g) == q(b.g) && q(a.b) == q(b.b) && q(a.a) == q(b.a);
}
}  // namespace

int LineBatch::CoreKey(float core) { return std::clamp(static_cast<int>(std::lround(core * kCoreSteps)), 0, kCoreSteps); }

std::vector<uint8_t> LineBatch::DiscPixels(int key) {
    const float core = static_cast<float>(std::clamp(key, 0, kCoreSteps)) / kCoreSteps;
    std::vector<uint8_t> rgba(static_cast<size_t>(kTextureSize) * kTextureSize * 4, 255);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // Distance of the texel's centre from the disc's centre, 1 at the rim.
            float dx = ((x + 0.5f) / kSize - 0.5f) / kDiscRadius, dy = ((y + 0.5f) / kSize - 0.5f) / kDiscRadius;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = core >= 1 ? (r <= 1 ? 1.f : 0.f) : Clamp01((1 - r) / (1 - core));
            rgba[(static_cast<size_t>(y) * kTextureSize + x) * 4 + 3] = static_cast<uint8_t>(a * 255.f + 0.5f);
        }
    return rgba;
}

int LineBatch::AddVertex(Vec2 p, Color c, float u, float v) {
    vertices_.push_back(RenderFrame::MakeVertex(p, c, {u, v}));
    return static_cast<int>(vertices_.size()) - 1;
}

void LineBatch::Tri(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

// Two triangles of a quad of the disc texture (corners in order).
void LineBatch::TextureQuad(const Vec2 (&p)[4], const Vec2 (&uv)[4], Color c) {
    int v[4];
    for (int k = 0; k < 4; ++k) v[k] = AddVertex(p[k], c, uv[k].x, uv[k].y);
    Tri(v[0], v[1], v[2]);
    Tri(v[0], v[2], v[3]);
}

// A round cap beyond `p` in direction `dir`: a triangle round the half disc, its base on the
// strip's end, √2 radii to each side, its tip √2 radii ahead, so that each side touches the rim at
// 45° (beyond the rim the disc's texture is clear). It is a fan of three from the tip through the
// strip's own end corners, so that cap and strip share their edge's ends: a corner lying on
// another triangle's edge would leave specks of what is under it between them.
void LineBatch::Cap(Vec2 p, Vec2 dir, float half, Color c) {
    const Vec2 n{-dir.y * half, dir.x * half}, ahead = dir * half;
    const float reach = std::sqrt(2.f), span = kDiscRadius * reach;
    const int outerA = AddVertex(p + n * reach, c, 0.5f - span, 0.5f), a = AddVertex(p + n, c, 0.5f - kDiscRadius, 0.5f),
              b = AddVertex(p - n, c, 0.5f + kDiscRadius, 0.5f), outerB = AddVertex(p - n * reach, c, 0.5f + span, 0.5f),
              tip = AddVertex(p + ahead * reach, c, 0.5f, 0.5f + span);
    Tri(outerA, a, tip);
    Tri(a, b, tip);
    Tri(b, outerB, tip);
}

void LineBatch::TurnDisc(Vec2 p, float half, Color c) {
    const float lo = 0.5f - kDiscRadius, hi = 0.5f + kDiscRadius;
    TextureQuad({{p.x - half, p.y - half}, {p.x + half, p.y - half}, {p.x + half, p.y + half}, {p.x - half, p.y + half}},
                {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}, c);
}

bool LineBatch::Chains(const Point& last, const Point& next) {
    return Vec2::Distance(next.p, last.p) < 0.01f && std::fabs(next.half - last.half) < 0.01f &&
           SameColor(next.color, last.color);
}

bool LineBatch::Continues(const Point& first, TextureId texture) const {
    return open_ && texture == texture_ && Chains({lastP_, lastHalf_, lastColor_}, first);
}

// The two vertices across the strip at `a` (a rung, the +normal side first, at the disc's rim),
// its normal from `dir`.
void LineBatch::Rung(const Point& a, Vec2 dir, float row) {
    Vec2 n{-dir.y * a.half, dir.x * a.half};
    rung_[0] = AddVertex(a.p + n, a.color, 0.5f - kDiscRadius, row);
    rung_[1] = AddVertex(a.p - n, a.color, 0.5f + kDiscRadius, row);
}

void LineBatch::StartStrip(const Point& a, Vec2 dir, bool caps) {
    if (caps) Cap(a.p, -dir, a.half, a.color);
    evenRow_ = true;
    Rung(a, dir, kRowA);
}

// The strip turns at `a` from its last direction to `dir`: a mitre moves the last rung onto the
// bisector; a turn too sharp for one (or whose mitre would reach past a segment) ends the strip's
// piece flat, covers the corner with a disc and starts a new piece.
void LineBatch::Join(const Point& a, Vec2 dir, float length) {
    float cosTurn = Vec2::Dot(lastDir_, dir);
    if (cosTurn > 0.99999f) return;
    Vec2 n0{-lastDir_.y, lastDir_.x}, n1{-dir.y, dir.x};
    Vec2 bisector = (n0 + n1).Normalized();
    float c = Vec2::Dot(bisector, n1);
    if (cosTurn > -0.5f && c > kMitreLimit) {
        float reach = a.half * std::sqrt(std::max(0.f, 1 - c * c)) / c;
        if (reach <= std::min(lastLength_, length)) {
            Vec2 m = bisector * (a.half / c);
            for (int k = 0; k < 2; ++k) {
                Vertex& v = vertices_[static_cast<size_t>(rung_[k])];
                const float side = k == 0 ? 1.f : -1.f;
                v.x = a.p.x + m.x * side;
                v.y = a.p.y + m.y * side;
            }
            return;
        }
    }
    TurnDisc(a.p, a.half, a.color);
    StartStrip(a, dir, false);
}

void LineBatch::Add(const Point* pts, size_t n, TextureId texture, bool caps) {
    if (n < 2) return;
    for (size_t i = 0; i + 1 < n; ++i) {
        const Point &a = pts[i], &b = pts[i + 1];
        Vec2 d = b.p - a.p;
        float length = d.Length();
        d = d / length;
        if (i > 0 || Continues(a, texture)) {
            Join(a, d, length);
        } else {
            Close();
            texture_ = texture;
            StartStrip(a, d, caps);
        }
        evenRow_ = !evenRow_;
        const int from[2] = {rung_[0], rung_[1]};
        Rung(b, d, evenRow_ ? kRowA : kRowB);
        // The segment's quad.
        Tri(from[0], from[1], rung_[1]);
        Tri(from[0], rung_[1], rung_[0]);
        lastP_ = b.p;
        lastDir_ = d;
        lastLength_ = length;
        lastHalf_ = b.half;
        lastColor_ = b.color;
    }
    open_ = true;
    endCap_ = caps;
}

void LineBatch::Close() {
    if (open_ && endCap_) Cap(lastP_, lastDir_, lastHalf_, lastColor_);
    open_ = false;
}

void LineBatch::Clear() {
    vertices_.clear();
    indices_.clear();
    open_ = false;
    texture_ = 0;
}
