#include "engine/render/LineRenderer.h"

#include "engine/render/RenderEnums.h"
#include "engine/render/RenderFrame.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include <algorithm>
#include <cmath>

// Gradients in files: {"colorKeys": [{"color": …, "time": …}], "alphaKeys": [{"alpha": …, "time": …}], "mode": …}
template <>
struct FieldCodec<Gradient> {
    static bool Read(Gradient& out, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) return field_codec::Expected("a gradient object", j, ctx);
        Gradient g;
        for (auto& [key, value] : j.items()) {
            auto step = ctx.Enter(key);
            if (key == "colorKeys" || key == "alphaKeys") {
                if (!value.is_array()) return field_codec::Expected("a list", value, ctx);
                if (key == "colorKeys") g.colorKeys.clear(); else g.alphaKeys.clear();
                for (size_t i = 0; i < value.size(); ++i) {
                    auto inner = ctx.Enter(i);
                    const Json& k = value[i];
                    if (!k.is_object() || !k.contains("time")) return field_codec::Expected("a key with a time", k, ctx);
                    float time = 0;
                    if (!FieldCodec<float>::Read(time, k["time"], ctx)) return false;
                    if (key == "colorKeys") {
                        GradientColorKey ck{Color::White(), time};
                        if (k.contains("color") && !FieldCodec<Color>::Read(ck.color, k["color"], ctx)) return false;
                        g.colorKeys.push_back(ck);
                    } else {
                        GradientAlphaKey ak{1, time};
                        if (k.contains("alpha") && !FieldCodec<float>::Read(ak.alpha, k["alpha"], ctx)) return false;
                        g.alphaKeys.push_back(ak);
                    }
                }
            } else if (key == "mode") {
                if (!FieldCodec<GradientMode>::Read(g.mode, value, ctx)) return false;
            } else {
                return ctx.Fail("unknown gradient key \"" + key + "\"");
            }
        }
        out = std::move(g);
        return true;
    }
};

void LineRenderer::Reflect(TypeInfo& t) {
    Renderer::Reflect(t);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("colorGradient", &LineRenderer::colorGradient)
        .Field("numCapVertices", &LineRenderer::numCapVertices)
        .Field("numCornerVertices", &LineRenderer::numCornerVertices)
        .Field("outlineWidth", &LineRenderer::outlineWidth)
        .Field("outlineColor", &LineRenderer::outlineColor)
        .Field("positions", [](Component* c, const Json& j, LoadContext& ctx) {
            std::vector<Vec3> ps;
            if (!FieldCodec<std::vector<Vec3>>::Read(ps, j, ctx)) return false;
            static_cast<LineRenderer*>(c)->SetPositions(ps);
            return true;
        });
}

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0))); }

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vec3{};
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = p;
}

void LineRenderer::SetPositions(const std::vector<Vec3>& positions) { positions_ = positions; }

bool LineRenderer::GetBounds(Vec2& min, Vec2& max) const {
    if (positions_.empty()) return false;
    const Affine2D* m = useWorldSpace ? nullptr : &node()->LocalToWorld();
    float half = std::max(startWidth, endWidth) / 2 + std::max(outlineWidth, 0.f);
    bool first = true;
    for (const Vec3& p : positions_) {
        Vec2 w = m ? m->Apply(p).xy() : p.xy();
        if (first) min = max = w, first = false;
        min = {std::min(min.x, w.x), std::min(min.y, w.y)};
        max = {std::max(max.x, w.x), std::max(max.y, w.y)};
    }
    min -= Vec2{half, half};
    max += Vec2{half, half};
    return true;
}

namespace {
constexpr float kPi = 3.14159265358979f;

float Angle(Vec2 d) { return std::atan2(d.y, d.x); }

struct Builder {
    std::vector<Vertex>& v;
    std::vector<int>& idx;
    int base;
    float fringe;

    int Add(Vec2 p, Color c) {
        v.push_back(RenderFrame::MakeVertex(p, c));
        return static_cast<int>(v.size()) - base - 1;
    }
    void Tri(int a, int b, int c) {
        idx.push_back(a);
        idx.push_back(b);
        idx.push_back(c);
    }
    // A fan around `centre` from direction `from` sweeping `sweep` radians to direction `to` in
    // `steps` pieces, with a soft outer rim when the fringe is on. The end rim points are computed
    // from `from` and `to` exactly as the segments compute their corners, so they meet without
    // pinholes on the software rasteriser.
    void Arc(Vec2 centre, float radius, Vec2 from, Vec2 to, float sweep, int steps, Color c) {
        Color clear = c;
        clear.a = 0;
        int mid = Add(centre, c);
        float a0 = Angle(from);
        int prevIn = -1, prevOut = -1;
        for (int i = 0; i <= steps; ++i) {
            float a = a0 + sweep * static_cast<float>(i) / static_cast<float>(steps);
            Vec2 dir = i == 0 ? from : i == steps ? to : Vec2{std::cos(a), std::sin(a)};
            int in = Add(centre + dir * radius, c);
            int out = fringe > 0 ? Add(centre + dir * (radius + fringe), clear) : -1;
            if (i > 0) {
                Tri(mid, prevIn, in);
                if (fringe > 0) {
                    Tri(prevIn, prevOut, out);
                    Tri(prevIn, out, in);
                }
            }
            prevIn = in;
            prevOut = out;
        }
    }
};
}  // namespace

void LineRenderer::Tessellate(const Affine2D& toPixels, float ppu, float fringe, std::vector<Vertex>& vertices,
                              std::vector<int>& indices) const {
    Band(toPixels, ppu, 0, fringe, nullptr, vertices, indices);
}

void LineRenderer::TessellateOutline(const Affine2D& toPixels, float ppu, float fringe, std::vector<Vertex>& vertices,
                                     std::vector<int>& indices) const {
    if (outlineWidth <= 0) return;
    // Solid from under the line's own soft edge for half the outline's width, then fading out over
    // the other half and a soft edge of its own: a soft rim that the line's fringe does not hide.
    float edge = outlineWidth * ppu / 2;
    Band(toPixels, ppu, fringe + edge, fringe + edge, &outlineColor, vertices, indices);
}

void LineRenderer::Band(const Affine2D& toPixels, float ppu, float grow, float fringe, const Color* tint,
                        std::vector<Vertex>& vertices, std::vector<int>& indices) const {
    if (positions_.size() < 2) return;
    // Points in pixels, with repeats dropped (an animated line piles its points on the head).
    thread_local std::vector<Vec2> pts;
    thread_local std::vector<float> along;
    pts.clear();
    along.clear();
    for (const Vec3& p : positions_) {
        Vec2 q = toPixels.Apply(p).xy();
        if (!pts.empty() && (q - pts.back()).SqrLength() < 1e-6f) continue;
        along.push_back(pts.empty() ? 0.f : along.back() + Vec2::Distance(q, pts.back()));
        pts.push_back(q);
    }
    if (pts.size() < 2) return;
    float total = along.back();

    Builder b{vertices, indices, static_cast<int>(vertices.size()), fringe};
    auto widthAt = [&](size_t i) {
        return std::max(0.f, Lerpf(startWidth, endWidth, along[i] / total)) * ppu / 2 + grow;
    };
    auto colorAt = [&](size_t i) {
        Color g = colorGradient.Evaluate(along[i] / total);
        Color c = tint ? Color{tint->r, tint->g, tint->b, tint->a * g.a} : g;   // an edge fades with the line
        c.a *= alpha_;
        return c;
    };

    const size_t n = pts.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        Vec2 a = pts[i], c = pts[i + 1];
        Vec2 d = (c - a).Normalized();
        Vec2 nrm{-d.y, d.x};
        float ha = widthAt(i), hc = widthAt(i + 1);
        Color ca = colorAt(i), cc = colorAt(i + 1);
        // Split along the centre line: the caps and corners fan from the centre points, which
        // would otherwise sit on the middle of an edge (a T-junction the rasteriser leaves specks in).
        int a0 = b.Add(a + nrm * ha, ca), a1 = b.Add(a + (-nrm) * ha, ca);
        int c1 = b.Add(c + (-nrm) * hc, cc), c0 = b.Add(c + nrm * hc, cc);
        int am = b.Add(a, ca), cm = b.Add(c, cc);
        b.Tri(a0, am, cm);
        b.Tri(a0, cm, c0);
        b.Tri(am, a1, c1);
        b.Tri(am, c1, cm);
        if (fringe > 0) {
            Color ta = ca, tc = cc;
            ta.a = tc.a = 0;
            int fa0 = b.Add(a + nrm * (ha + fringe), ta), fc0 = b.Add(c + nrm * (hc + fringe), tc);
            int fa1 = b.Add(a + (-nrm) * (ha + fringe), ta), fc1 = b.Add(c + (-nrm) * (hc + fringe), tc);
            b.Tri(fa0, a0, c0);
            b.Tri(fa0, c0, fc0);
            b.Tri(a1, fa1, fc1);
            b.Tri(a1, fc1, c1);
        }
        // The corner at c fills the gap on the outer side of the turn.
        if (i + 2 < n) {
            Vec2 d1 = (pts[i + 2] - c).Normalized();
            float cross = Vec2::Cross(d, d1), dot = Vec2::Dot(d, d1);
            if (std::fabs(cross) > 1e-4f || dot < 0) {
                Vec2 n1{-d1.y, d1.x};
                Vec2 s = cross > 0 ? -nrm : nrm, e = cross > 0 ? -n1 : n1;
                float sweep = std::atan2(Vec2::Cross(s, e), Vec2::Dot(s, e));
                if (std::fabs(cross) <= 1e-4f) sweep = kPi;   // a full turn back
                b.Arc(c, hc, s, e, sweep, std::max(numCornerVertices, 0) + 1, cc);
            }
        }
    }
    if (numCapVertices > 0) {
        Vec2 d0 = (pts[1] - pts[0]).Normalized();
        Vec2 dn = (pts[n - 1] - pts[n - 2]).Normalized();
        Vec2 n0{-d0.y, d0.x}, nn{-dn.y, dn.x};
        // Half turns from one side to the other through the outward direction.
        b.Arc(pts[0], widthAt(0), n0, -n0, kPi, numCapVertices + 1, colorAt(0));
        b.Arc(pts[n - 1], widthAt(n - 1), -nn, nn, kPi, numCapVertices + 1, colorAt(n - 1));
    }
}

bool LineRenderer::HasUnderlay() const {
    return outlineWidth > 0 && outlineColor.a > 0 && positions_.size() >= 2 && alpha_ > 0;
}

void LineRenderer::RenderUnderlay(RenderFrame& frame) {
    if (HasUnderlay()) Draw(frame, true);
}

void LineRenderer::Render(RenderFrame& frame) { Draw(frame, false); }

void LineRenderer::Draw(RenderFrame& frame, bool outline) {
    if (positions_.size() < 2 || alpha_ <= 0) return;
    Affine2D m = useWorldSpace ? frame.worldToPixels : frame.worldToPixels * node()->LocalToWorld();
    size_t firstIndex = frame.indices.size();
    int firstVertex = static_cast<int>(frame.vertices.size());
    if (outline) TessellateOutline(m, frame.pixelsPerUnit, frame.lineFringe, frame.vertices, frame.indices);
    else Tessellate(m, frame.pixelsPerUnit, frame.lineFringe, frame.vertices, frame.indices);
    // Tessellate's indices are relative to its first vertex.
    for (size_t i = firstIndex; i < frame.indices.size(); ++i) frame.indices[i] += firstVertex;
    if (frame.alpha < 1)
        for (size_t i = static_cast<size_t>(firstVertex); i < frame.vertices.size(); ++i)
            frame.vertices[i].a = static_cast<uint8_t>(frame.vertices[i].a * Clamp01(frame.alpha));
    frame.Submit(0, this);
}
