/*
 * Turns a list of points into a soft-edged line whose width and colour change along its length,
 * and reads its settings, gradient included, from JSON. Render and RenderUnderlay both go through
 * Draw, which picks the transform, has Band work out the pixel points with their half widths and
 * colours, and hands these to the frame. Tessellate puts Band's points through a batch of its own
 * instead and appends the triangles to the caller's lists.
 */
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
    // Fills a local gradient and moves it to `out` only at the end, so a failed read leaves the
    // caller's gradient as it was. An unknown key fails the read rather than being skipped.
    static bool Read(Gradient& out, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) return field_codec::Expected("a gradient object", j, ctx);
        Gradient g;
        for (auto& [key, value] : j.items()) {
            auto step = ctx.Enter(key);
            if (key == "colorKeys" || key == "alphaKeys") {
                if (!value.is_array()) return field_codec::Expected("a list", value, ctx);
                // A list in the file replaces the keys a new Gradient starts with instead of
                // adding to them; a list left out keeps those.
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
            // Read into a local list first, so the renderer keeps its old positions when the read
            // fails.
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
    // The widest half width plus the outline, in world units: widths 0.2 and 0.4 with an outline
    // of 0.1 give 0.2 + 0.1 = 0.3. The node's scale does not enter, as Band too scales widths by
    // ppu alone.
    float half = std::max(startWidth, endWidth) / 2 + std::max(outlineWidth, 0.f);
    bool first = true;
    for (const Vec3& p : positions_) {
        Vec2 w = m ? m->Apply(p).xy() : p.xy();
        // min and max arrive with the caller's values, so the first point has to overwrite them
        // before anything is compared with them.
        if (first) min = max = w, first = false;
        min = {std::min(min.x, w.x), std::min(min.y, w.y)};
        max = {std::max(max.x, w.x), std::max(max.y, w.y)};
    }
    min -= Vec2{half, half};
    max += Vec2{half, half};
    return true;
}

void LineRenderer::Tessellate(const Affine2D& toPixels, float ppu, float fringe, std::vector<Vertex>& vertices,
                              std::vector<int>& indices) const {
    thread_local std::vector<LineBatch::Point> pts;
    float core = 1;
    if (!Band(toPixels, ppu, false, fringe, 1, pts, core)) return;
    LineBatch batch;
    batch.Add(pts.data(), pts.size(), 0, numCapVertices > 0);
    batch.Close();
    vertices.insert(vertices.end(), batch.Vertices().begin(), batch.Vertices().end());
    indices.insert(indices.end(), batch.Indices().begin(), batch.Indices().end());
}

bool LineRenderer::Band(const Affine2D& toPixels, float ppu, bool outline, float fringe, float alpha,
                        std::vector<LineBatch::Point>& pts, float& core) const {
    pts.clear();
    if (positions_.size() < 2 || (outline && outlineWidth <= 0)) return false;
    // The outline is solid from under the line's own soft edge for half its width, then fades out
    // over the other half and a soft edge of its own: a soft rim that the line's fringe does not hide.
    float grow = 0, fade = fringe;
    if (outline) grow = fade = fringe + outlineWidth * ppu / 2;
    // Points in pixels, with repeats dropped (an animated line piles its points on the head).
    thread_local std::vector<float> along;
    along.clear();
    for (const Vec3& p : positions_) {
        Vec2 q = toPixels.Apply(p).xy();
        // Measured from the last point kept, within 0.001 pixel, so tiny steps still add up to a
        // new point. It also keeps `total` above zero for the division below.
        if (!pts.empty() && (q - pts.back().p).SqrLength() < 1e-6f) continue;
        along.push_back(pts.empty() ? 0.f : along.back() + Vec2::Distance(q, pts.back().p));
        pts.push_back({q, 0, {}});
    }
    if (pts.size() < 2) {
        pts.clear();
        return false;
    }
    float total = along.back();
    float solidSum = 0, halfSum = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        float t = along[i] / total;
        float solid = std::max(0.f, Lerpf(startWidth, endWidth, t)) * ppu / 2 + grow;
        Color g = colorGradient.Evaluate(t);
        // An outline fades with the line.
        Color c = outline ? Color{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * g.a} : g;
        c.a *= alpha_ * alpha;
        pts[i].half = solid + fade;
        pts[i].color = c;
        solidSum += solid;
        halfSum += solid + fade;
    }
    // One share serves the whole line, so it is averaged over the points: solid halves 10 and 4
    // with a fade of 1 give 14 / 16 = 0.875, between their own 0.91 and 0.8. With no width and no
    // fringe it falls back to 1, a hard edge.
    core = halfSum > 0 ? solidSum / halfSum : 1;
    return true;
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
    // The right-hand matrix applies first: a local point goes to world space, then to pixels.
    Affine2D m = useWorldSpace ? frame.worldToPixels : frame.worldToPixels * node()->LocalToWorld();
    const float alpha = Clamp01(frame.alpha);
    thread_local std::vector<LineBatch::Point> pts;
    float core = 1;
    if (!Band(m, frame.pixelsPerUnit, outline, frame.lineFringe, alpha, pts, core)) return;
    // The points sit in a buffer that the next Draw on this thread refills, so they hold good only
    // during this call.
    frame.AddLine(pts.data(), pts.size(), core, numCapVertices > 0, this);
}
