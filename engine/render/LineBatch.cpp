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
            float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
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

// Half a quad of the disc beyond `p` in direction `dir`: its straight side is the strip's end.
void LineBatch::Cap(Vec2 p, Vec2 dir, float half, Color c) {
    Vec2 n{-dir.y * half, dir.x * half}, ahead = dir * half;
    int a = AddVertex(p + n, c, 0, 0.5f), b = AddVertex(p - n, c, 1, 0.5f);
    int d = AddVertex(p - n + ahead, c, 1, 1), e = AddVertex(p + n + ahead, c, 0, 1);
    Tri(a, b, d);
    Tri(a, d, e);
}

void LineBatch::Disc(Vec2 p, float half, Color c) {
    int a = AddVertex({p.x - half, p.y - half}, c, 0, 0), b = AddVertex({p.x + half, p.y - half}, c, 1, 0);
    int d = AddVertex({p.x + half, p.y + half}, c, 1, 1), e = AddVertex({p.x - half, p.y + half}, c, 0, 1);
    Tri(a, b, d);
    Tri(a, d, e);
}

bool LineBatch::Continues(const Point& first, TextureId texture) const {
    return open_ && texture == texture_ && Vec2::Distance(first.p, lastP_) < 0.01f &&
           std::fabs(first.half - lastHalf_) < 0.01f && SameColor(first.color, lastColor_);
}

void LineBatch::StartStrip(const Point& a, Vec2 dir, bool caps) {
    if (caps) Cap(a.p, -dir, a.half, a.color);
    Vec2 n{-dir.y * a.half, dir.x * a.half};
    evenRow_ = true;
    pair_[0] = AddVertex(a.p + n, a.color, 0, kRowA);
    pair_[1] = AddVertex(a.p - n, a.color, 1, kRowA);
}

// The strip turns at `a` from its last direction to `dir`: a mitre moves the last pair onto the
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
            vertices_[static_cast<size_t>(pair_[0])].x = a.p.x + m.x;
            vertices_[static_cast<size_t>(pair_[0])].y = a.p.y + m.y;
            vertices_[static_cast<size_t>(pair_[1])].x = a.p.x - m.x;
            vertices_[static_cast<size_t>(pair_[1])].y = a.p.y - m.y;
            return;
        }
    }
    Disc(a.p, a.half, a.color);
    StartStrip(a, dir, false);
}

void LineBatch::Add(const Point* pts, size_t n, TextureId texture, bool caps) {
    if (n < 2) return;
    for (size_t i = 0; i + 1 < n; ++i) {
        const Point &a = pts[i], &b = pts[i + 1];
        Vec2 d = b.p - a.p;
        float length = d.Length();
        d = d / length;
        if (i > 0) {
            Join(a, d, length);
        } else if (Continues(a, texture)) {
            Join(a, d, length);
        } else {
            Close();
            texture_ = texture;
            StartStrip(a, d, caps);
        }
        Vec2 nb{-d.y * b.half, d.x * b.half};
        evenRow_ = !evenRow_;
        float row = evenRow_ ? kRowA : kRowB;
        int b0 = AddVertex(b.p + nb, b.color, 0, row), b1 = AddVertex(b.p - nb, b.color, 1, row);
        Tri(pair_[0], pair_[1], b1);
        Tri(pair_[0], b1, b0);
        pair_[0] = b0;
        pair_[1] = b1;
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
