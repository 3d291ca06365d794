#include "engine/render/LineRaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {
struct Color8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color8&) const = default;
};

// A linear function of a place, f = (x − ox)·fx + (y − oy)·fy, and where along a row it lies in a range.
struct Linear {
    float ox = 0, oy = 0, fx = 0, fy = 0, inv = 0;   // inv: 1 / fx, 0 where f does not change along a row
    Linear() = default;
    Linear(float ox_, float oy_, float fx_, float fy_)
        : ox(ox_), oy(oy_), fx(fx_), fy(fy_), inv(std::fabs(fx_) > 1e-6f ? 1 / fx_ : 0) {}
    // Narrows [left, right] to the x of row y where lo <= f <= hi.
    void Limit(float y, float lo, float hi, float& left, float& right) const {
        const float at = (y - oy) * fy;
        if (inv == 0) {
            if (at < lo || at > hi) left = INFINITY, right = -INFINITY;
            return;
        }
        float x0 = ox + (lo - at) * inv, x1 = ox + (hi - at) * inv;
        if (inv < 0) std::swap(x0, x1);
        left = std::max(left, x0);
        right = std::min(right, x1);
    }
};

struct Segment {
    float ax, ay, bx, by;  // ends
    float dx, dy;          // unit direction from a to b
    float len;
    float halfA, halfB;    // half widths at the ends
    float taper;           // change of the half width per pixel along
    float maxHalf, solidHalf;
    float k;               // coverage × 255 falls by this much a pixel away from the middle (untapered)
    float top, bottom;     // the rows it can reach
    Linear across, along;  // distance from the middle line (signed), and along from a
    // A join that is not too sharp is split along its mitre line, f = (p − join)·(d0 + d1): the
    // segment after takes the pixels where f >= 0, the one before the rest. Each side is nearer
    // its own segment, so every pixel is drawn once.
    const Linear* joinA = nullptr;   // this segment is the one after it
    const Linear* joinB = nullptr;   // the one before it
    bool roundA, roundB;   // round (a cap or a join) at its ends, else cut flat across
    bool tapered, graded;  // its ends differ in width, in colour
    Color8 ca, cb;
};

int Ceil(float v) {
    const int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v);
}

int Floor(float v) {
    const int i = static_cast<int>(v);
    return i - (static_cast<float>(i) > v);
}

// Pixel columns whose centres lie in [left, right], within [lo, hi] (first > last: none).
void Columns(float left, float right, int lo, int hi, int& first, int& last) {
    if (!(left <= right) || left > static_cast<float>(hi) + 1 || right < static_cast<float>(lo)) {
        first = hi + 1, last = hi;
        return;
    }
    first = left <= static_cast<float>(lo) ? lo : std::max(lo, Ceil(left - 0.5f));
    last = right >= static_cast<float>(hi) + 1 ? hi : std::min(hi, Floor(right - 0.5f));
}

// Narrows the columns [lo, hi] of row y to one side of a join's split: where f >= 0 (`after`)
// or f < 0, both sides worked out from the same numbers so that they meet without a gap.
void JoinSide(const Linear& f, float y, bool after, int& lo, int& hi) {
    const float at = (y - f.oy) * f.fy;
    if (f.inv == 0) {
        if ((at >= 0) != after) lo = hi + 1;
        return;
    }
    const float x = f.ox - at * f.inv;   // f = 0 on this row
    if (f.inv > 0) {                     // f grows with x: f >= 0 from column ceil(x − ½)
        const int edge = Ceil(std::clamp(x, -1e9f, 1e9f) - 0.5f);
        if (after) lo = std::max(lo, edge);
        else hi = std::min(hi, edge - 1);
    } else {                             // f falls with x: f >= 0 up to column floor(x − ½)
        const int edge = Floor(std::clamp(x, -1e9f, 1e9f) - 0.5f);
        if (after) hi = std::min(hi, edge);
        else lo = std::max(lo, edge + 1);
    }
}

// Widens [left, right] (empty when left > right) by the row's chord of a disc.
void AddDisc(float cx, float cy, float radius, float yc, float& left, float& right) {
    const float ry = yc - cy;
    if (std::fabs(ry) > radius) return;
    const float w = std::sqrt(radius * radius - ry * ry);
    if (left <= right) {
        left = std::min(left, cx - w), right = std::max(right, cx + w);
    } else {
        left = cx - w, right = cx + w;
    }
}

// A pixel's channels as two pairs of 16-bit lanes (bytes 0 and 2, bytes 1 and 3), so that one
// multiply serves two channels.
constexpr uint32_t kLanes = 0x00FF00FFu;

// x / 255 rounded down in each lane, exactly for lanes up to 255 × 255.
inline uint32_t Div255(uint32_t x) { return ((x + 0x00010001u + ((x >> 8) & kLanes)) >> 8) & kLanes; }

// A line's colour in the pixel's layout, its alpha byte whole (blending it as a colour channel
// gives SDL's alpha: srcA + dstA × (255 − srcA) / 255), split into lanes.
struct Source {
    uint32_t even, odd;
    int alpha;   // the colour's own alpha
};

// A texel of the colour at alpha `srcA` over pixel `d`, as SDL_BLENDMODE_BLEND blends it: each
// channel src × srcA / 255 + dst × (255 − srcA) / 255, both rounded down. Whole alpha writes the
// colour, none keeps the pixel, both exactly.
inline uint32_t Over(const Source& src, uint32_t srcA, uint32_t d) {
    const uint32_t keep = 255 - srcA;
    const uint32_t even = Div255(src.even * srcA) + Div255((d & kLanes) * keep);
    const uint32_t odd = Div255(src.odd * srcA) + Div255(((d >> 8) & kLanes) * keep);
    return even | odd << 8;
}

// Where a pixel's channels are.
struct Channels {
    int r, g, b, a;
    uint32_t mask;   // the bits of its channels (no alpha: none of the spare byte)

    Source Split(Color8 k) const {
        const uint32_t packed = static_cast<uint32_t>(k.r) << r | static_cast<uint32_t>(k.g) << g |
                                static_cast<uint32_t>(k.b) << b | 255u << a;
        return {packed & kLanes, (packed >> 8) & kLanes, k.a};
    }
};

// What stays the same for every pixel of a line.
struct Shape {
    float k0, soft255;   // coverage × 255 + ½ = k0 − distance × soft255 / half width
    Channels ch;
};

// The colour of a graded segment at `t` along it.
inline Color8 ColorAt(const Segment& g, float t) {
    const float w = std::clamp(t / g.len, 0.f, 1.f);
    auto mix = [w](uint8_t p0, uint8_t p1) {
        return static_cast<uint8_t>(static_cast<float>(p0) + (static_cast<float>(p1) - p0) * w + 0.5f);
    };
    return {mix(g.ca.r, g.cb.r), mix(g.ca.g, g.cb.g), mix(g.ca.b, g.cb.b), mix(g.ca.a, g.cb.a)};
}

// Draws columns [from, to] of row `yc` of `g`, each by its coverage: the distance to the nearest
// point of the segment (past a flat end there is none).
template <bool kGraded>
inline void Shade(const Segment& g, const Source& flat, const Shape& shape, float yc, int from, int to, uint32_t* row) {
    const float dx = g.dx, nx = -g.dy, len = g.len, k = g.k, k0 = shape.k0;
    const float before = g.roundA ? -INFINITY : 0, after = g.roundB ? INFINITY : len;
    const float fx = static_cast<float>(from) + 0.5f - g.ax, ry = yc - g.ay;
    const uint32_t mask = shape.ch.mask;
    float t = fx * dx + ry * g.dy, s = fx * nx + ry * g.dx;
    for (int x = from; x <= to; ++x, t += dx, s += nx) {
        const float along = std::min(std::max(t, 0.f), len), e = t - along;
        const float slope = g.tapered ? shape.soft255 / (g.halfA + g.taper * along) : k;
        float f = k0 - std::sqrt(e * e + s * s) * slope;
        f = t < before || t > after ? 0.f : f;
        const uint32_t v = static_cast<uint32_t>(static_cast<int>(std::min(std::max(f, 0.f), 255.5f)));
        if constexpr (kGraded) {
            const Source c = shape.ch.Split(ColorAt(g, t));
            row[x] = Over(c, c.alpha == 255 ? v : v * c.alpha / 255, row[x]) & mask;
        } else {
            row[x] = Over(flat, flat.alpha == 255 ? v : v * flat.alpha / 255, row[x]) & mask;
        }
    }
}
}  // namespace

void RasteriseLine(const PixelTarget& target, const RectI& clipIn, const LinePath& path) {
    if (!target.pixels || path.count < 2) return;
    const RectI clip = clipIn.Intersect({0, 0, target.width, target.height});
    if (clip.Empty()) return;
    // Coverage × 255 + ½ (rounded down when taken) is k0 − distance × k at a half width h, where
    // k = soft × 255 / h: whole at `core` of h, none at the rim. A hard edge (core 1) is a very
    // steep soft one.
    const float core = std::clamp(path.shape.core, 0.f, 1.f);
    Shape shape;
    shape.soft255 = (core >= 1 ? 1e6f : 1 / (1 - core)) * 255;
    shape.k0 = shape.soft255 + 0.5f;
    // Without alpha the fourth byte is spare: it is blended as alpha would be, then cleared.
    const int alphaShift = target.alpha ? target.aShift : 48 - target.rShift - target.gShift - target.bShift;
    shape.ch = {target.rShift, target.gShift, target.bShift, alphaShift, target.alpha ? ~0u : ~(255u << alphaShift)};

    thread_local std::vector<Segment> segmentStore;
    thread_local std::vector<Linear> joinStore;
    std::vector<Segment>& segments = segmentStore;
    std::vector<Linear>& joins = joinStore;
    segments.clear();
    joins.clear();
    joins.reserve(static_cast<size_t>(path.count));   // joins point into it
    const Vertex* p = path.points;
    auto color = [](const Vertex& v) { return Color8{v.r, v.g, v.b, v.a}; };
    for (int i = 0; i + 1 < path.count; ++i) {
        const Vertex &a = p[i], &b = p[i + 1];
        Segment g;
        float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        if (!(len > 1e-4f)) continue;
        g.ax = a.x, g.ay = a.y, g.bx = b.x, g.by = b.y, g.dx = dx / len, g.dy = dy / len, g.len = len;
        g.halfA = std::max(a.u, 0.f), g.halfB = std::max(b.u, 0.f);
        g.taper = (g.halfB - g.halfA) / len;
        g.tapered = g.halfA != g.halfB;
        g.maxHalf = std::max(g.halfA, g.halfB);
        g.solidHalf = std::min(g.halfA, g.halfB) * core;
        g.k = g.halfA > 0 ? shape.soft255 / g.halfA : 1e30f;
        g.top = std::min(a.y, b.y) - g.maxHalf;
        g.bottom = std::max(a.y, b.y) + g.maxHalf;
        g.across = Linear(a.x, a.y, -g.dy, g.dx);
        g.along = Linear(a.x, a.y, g.dx, g.dy);
        g.roundA = !segments.empty() || path.shape.startCap;
        g.roundB = i + 2 < path.count || path.shape.endCap;
        g.ca = color(a), g.cb = color(b);
        g.graded = !(g.ca == g.cb);
        // The join with the segment before: split along its mitre line where the line turns
        // little enough that the mitre stays within half of either segment at the line's rim
        // (else both keep their whole round ends, and overlap).
        if (!segments.empty()) {
            Segment& before = segments.back();
            const float cosTurn = before.dx * g.dx + before.dy * g.dy;
            const float cosHalf = std::sqrt(std::max(0.f, (1 + cosTurn) / 2)), sinHalf = std::sqrt(std::max(0.f, (1 - cosTurn) / 2));
            const float reach = std::max(before.maxHalf, g.maxHalf) * sinHalf;
            if (cosHalf > 0.5f && reach <= cosHalf * std::min(before.len, g.len) / 2) {
                joins.push_back(Linear(a.x, a.y, before.dx + g.dx, before.dy + g.dy));
                before.joinB = g.joinA = &joins.back();
            }
        }
        segments.push_back(g);
    }
    const int clipLeft = clip.x, clipRight = clip.x + clip.w - 1;
    const int clipTop = clip.y, clipBottom = clip.y + clip.h - 1;

    for (const Segment& g : segments) {
        const int firstRow = std::max(clipTop, Ceil(std::max(g.top, -1e9f) - 0.5f));
        const int lastRow = std::min(clipBottom, Floor(std::min(g.bottom, 1e9f) - 0.5f));
        const bool translucent = g.graded || g.ca.a < 255;
        const Source flat = shape.ch.Split(g.ca);
        const uint32_t solidPixel = (flat.even | flat.odd << 8) & shape.ch.mask;
        for (int y = firstRow; y <= lastRow; ++y) {
            const float yc = static_cast<float>(y) + 0.5f;
            // The row across the segment's band and, where round, its end discs, on its side of
            // its joins.
            float left = -INFINITY, right = INFINITY;
            g.across.Limit(yc, -g.maxHalf, g.maxHalf, left, right);
            g.along.Limit(yc, 0, g.len, left, right);
            if (g.roundA) AddDisc(g.ax, g.ay, g.halfA, yc, left, right);
            if (g.roundB) AddDisc(g.bx, g.by, g.halfB, yc, left, right);
            int lo = clipLeft, hi = clipRight;
            if (g.joinA) JoinSide(*g.joinA, yc, true, lo, hi);
            if (g.joinB) JoinSide(*g.joinB, yc, false, lo, hi);
            int first, last;
            Columns(left, right, lo, hi, first, last);
            if (first > last) continue;
            uint32_t* row = reinterpret_cast<uint32_t*>(target.pixels + static_cast<ptrdiff_t>(y) * target.pitch);
            if (g.graded) {
                Shade<true>(g, flat, shape, yc, first, last, row);
                continue;
            }
            // Where the band is solid for sure, the colour goes down without asking each pixel.
            int solidFirst = last + 1, solidLast = last;
            float l = -INFINITY, r = INFINITY;
            g.across.Limit(yc, -g.solidHalf, g.solidHalf, l, r);
            g.along.Limit(yc, 0, g.len, l, r);
            if (g.roundA) AddDisc(g.ax, g.ay, g.halfA * core, yc, l, r);
            if (g.roundB) AddDisc(g.bx, g.by, g.halfB * core, yc, l, r);
            Columns(l, r, first, last, solidFirst, solidLast);
            if (solidFirst > solidLast) solidFirst = last + 1, solidLast = last;
            Shade<false>(g, flat, shape, yc, first, solidFirst - 1, row);
            if (solidFirst <= solidLast) {
                if (!translucent) {
                    std::fill(row + solidFirst, row + solidLast + 1, solidPixel);
                } else {
                    for (int x = solidFirst; x <= solidLast; ++x) row[x] = Over(flat, flat.alpha, row[x]) & shape.ch.mask;
                }
            }
            Shade<false>(g, flat, shape, yc, std::max(first, solidLast + 1), last, row);
        }
    }
}
