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

std::vector<uint8_t> LineBatch::DiscPixels(int key, float radius) {
    const float core = static_cast<float>(std::clamp(key, 0, kCoreSteps)) / kCoreSteps;
    std::vector<uint8_t> rgba(static_cast<size_t>(kTextureSize) * kTextureSize * 4, 255);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // Distance of the texel's centre from the disc's centre, 1 at the rim.
            float dx = ((x + 0.5f) / kSize - 0.5f) / radius, dy = ((y + 0.5f) / kSize - 0.5f) / radius;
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

// Two triangles of a quad of the disc texture (corners in order). In a cut band the second one has
// corners of its own: the software renderer then does not take the pair for a rectangle copy, which
// scales a filtered texture through scratch surfaces, at several times the cost of the triangles.
void LineBatch::TextureQuad(const Vec2 (&p)[4], const Vec2 (&uv)[4], Color c) {
    int v[4];
    for (int k = 0; k < 4; ++k) v[k] = AddVertex(p[k], c, uv[k].x, uv[k].y);
    Tri(v[0], v[1], v[2]);
    if (cut_ != Cut{}) v[0] = AddVertex(p[0], c, uv[0].x, uv[0].y), v[2] = AddVertex(p[2], c, uv[2].x, uv[2].y);
    Tri(v[0], v[2], v[3]);
}

// Half a quad of the disc beyond `p` in direction `dir`: its straight side is the strip's end. Across
// a cut strip that side has a corner wherever the strip's end has one (a fan from a far corner), so
// that cap and strip meet on the same pixels and no pinhole opens between them.
void LineBatch::Cap(Vec2 p, Vec2 dir, float half, Color c) {
    Vec2 n{-dir.y * half, dir.x * half}, ahead = dir * half;
    if (disc_ < kWholeDisc) {
        // One triangle round the half disc: its base on the strip's end, √2 radii to each side, its
        // tip √2 radii ahead, so that each side touches the rim at 45°. Beyond the rim the inset
        // disc is clear.
        const float reach = std::sqrt(2.f), span = disc_ * reach;
        int a = AddVertex(p + n * reach, c, 0.5f - span, 0.5f), b = AddVertex(p - n * reach, c, 0.5f + span, 0.5f),
            tip = AddVertex(p + ahead * reach, c, 0.5f, 0.5f + span);
        Tri(a, b, tip);
        return;
    }
    int e = AddVertex(p + n + ahead, c, 0, 1), d = AddVertex(p - n + ahead, c, 1, 1);
    // The strip end's shares, from the + side to the − side, each once.
    float shares[8];
    int count = 0;
    for (const Lanes* lanes : {&tex_, &fill_})
        for (int k = 0; k < lanes->count; ++k) {
            float v = lanes->shares[k];
            int at = 0;
            while (at < count && shares[at] > v) ++at;
            if (at < count && shares[at] == v) continue;
            std::copy_backward(shares + at, shares + count, shares + count + 1);
            shares[at] = v;
            ++count;
        }
    if (count <= 2) {
        int a = AddVertex(p + n, c, 0, 0.5f), b = AddVertex(p - n, c, 1, 0.5f);
        Tri(a, b, d);
        Tri(a, d, e);
        return;
    }
    int last = -1;
    for (int k = 0; k < count; ++k) {
        int v = AddVertex(p + n * shares[k], c, (1 - shares[k]) / 2, 0.5f);
        if (last >= 0) Tri(e, last, v);
        last = v;
    }
    Tri(e, last, d);
}

void LineBatch::TurnDisc(Vec2 p, float half, Color c) {
    const float lo = 0.5f - disc_, hi = 0.5f + disc_;
    TextureQuad({{p.x - half, p.y - half}, {p.x + half, p.y - half}, {p.x + half, p.y + half}, {p.x - half, p.y + half}},
                {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}, c);
}

bool LineBatch::Continues(const Point& first, TextureId texture, Cut cut) const {
    return open_ && texture == texture_ && cut == cut_ && Vec2::Distance(first.p, lastP_) < 0.01f &&
           std::fabs(first.half - lastHalf_) < 0.01f && SameColor(first.color, lastColor_);
}

bool LineBatch::Reorders(const Point& first, Cut cut) const {
    return filled_ && cut.solid > cut.hole && !SameColor(first.color, fillColor_);
}

// Where a cut band's lanes run. The software rasteriser (the renderer that cuts) samples a
// triangle between whole texels at its corners (u × the texture's size, truncated, and the largest
// less one), so a side's inner corners sit on a whole texel of the whole band's mapping (texels 0 to
// kTextureSize - 1 across), with u set for the rasteriser to land on it. A side reaches four texels into the solid
// part, so that the fading edge ends inside it; the fill meets it there, on the same vertices, so
// nothing is drawn twice and no pinhole opens between them. A side over a hole reaches just past
// the hole's edge.
void LineBatch::SetLanes(Cut cut) {
    cut_ = cut;
    const float last = kTextureSize - 1, mid = last / 2;
    const float hole = std::clamp(cut.hole, 0.f, 1.f), solid = std::min(cut.solid, 1.f);
    tex_ = {2, {1, -1}, {0.5f - disc_, 0.5f + disc_}};
    fill_.count = 0;
    float inner = 1;   // where the sides end and the fill begins
    if (solid <= hole && hole <= 0) return;
    if (solid < 1) {
        float texel = std::ceil(solid > hole ? mid * (1 - solid) + 4 : mid * (1 - hole));
        if (solid > hole && 1 - texel / mid < hole) texel = std::floor(mid * (1 - hole));
        inner = 1 - texel / mid;
        if (inner <= 0) return;   // no room for a fill or a hole: the whole band
        tex_ = {4, {1, inner, -inner, -1}, {0, (texel + 1.5f) / kSize, (last - texel + 0.5f) / kSize, 1}};
    } else {
        tex_.count = 0;   // a hard edge: all fill
    }
    // One quad across, or one each side of a hole.
    if (solid > hole && inner > hole) fill_ = hole > 0 ? Lanes{4, {inner, hole, -hole, -inner}} : Lanes{2, {inner, -inner}};
}

// The vertices across the strip at `a` (a rung), its normal from `dir`.
void LineBatch::Rung(const Point& a, Vec2 dir, float row) {
    Vec2 n{-dir.y * a.half, dir.x * a.half};
    for (int k = 0; k < tex_.count; ++k) tex_.rung[k] = AddVertex(a.p + n * tex_.shares[k], a.color, tex_.us[k], row);
    for (int k = 0; k < fill_.count; ++k) {
        fillVertices_.push_back(RenderFrame::MakeVertex(a.p + n * fill_.shares[k], a.color));
        fill_.rung[k] = static_cast<int>(fillVertices_.size()) - 1;
    }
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
            auto move = [&](std::vector<Vertex>& vs, const Lanes& lanes) {
                for (int k = 0; k < lanes.count; ++k) {
                    Vertex& v = vs[static_cast<size_t>(lanes.rung[k])];
                    v.x = a.p.x + m.x * lanes.shares[k];
                    v.y = a.p.y + m.y * lanes.shares[k];
                }
            };
            move(vertices_, tex_);
            move(fillVertices_, fill_);
            return;
        }
    }
    TurnDisc(a.p, a.half, a.color);
    StartStrip(a, dir, false);
}

void LineBatch::Add(const Point* pts, size_t n, TextureId texture, bool caps, Cut cut) {
    if (n < 2) return;
    if (disc_ < kWholeDisc) cut = {};
    for (size_t i = 0; i + 1 < n; ++i) {
        const Point &a = pts[i], &b = pts[i + 1];
        Vec2 d = b.p - a.p;
        float length = d.Length();
        d = d / length;
        if (i > 0 || Continues(a, texture, cut)) {
            Join(a, d, length);
        } else {
            Close();
            texture_ = texture;
            SetLanes(cut);
            if (fill_.count && !filled_) filled_ = true, fillColor_ = a.color;
            StartStrip(a, d, caps);
        }
        evenRow_ = !evenRow_;
        const Lanes tex = tex_, fill = fill_;
        Rung(b, d, evenRow_ ? kRowA : kRowB);
        // Each lane a quad. The software renderer must not take an upright one for a rectangle,
        // whose edges it rounds apart from the triangles' (see RenderFrame::AddQuad): it looks for
        // two triangles in a row that share two vertices. Two lanes' triangles alternate; a lone
        // fill lane's second triangle gets a corner of its own (its first rung is in place: a
        // mitre moves only the rung ahead).
        auto quads = [&](std::vector<int>& out, const Lanes& from, const Lanes& to, std::vector<Vertex>* own) {
            for (int t = 0; t < 2; ++t)
                for (int k = 0; k + 1 < from.count; k += 2) {
                    int a0 = from.rung[k];
                    const int a1 = from.rung[k + 1], b0 = to.rung[k], b1 = to.rung[k + 1];
                    if (t == 1 && from.count == 2 && own) {
                        own->push_back((*own)[static_cast<size_t>(a0)]);
                        a0 = static_cast<int>(own->size()) - 1;
                    }
                    const int tri[2][3] = {{a0, a1, b1}, {a0, b1, b0}};
                    out.insert(out.end(), tri[t], tri[t] + 3);
                }
        };
        quads(indices_, tex, tex_, nullptr);
        quads(fillIndices_, fill, fill_, &fillVertices_);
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
    fillVertices_.clear();
    fillIndices_.clear();
    filled_ = false;
    open_ = false;
    texture_ = 0;
}
