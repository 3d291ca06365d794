/*
 * Scrolls a content rectangle under a view by moving its anchored position. Both are measured as
 * boxes in the space of the content's parent, and from these come the scroll range, the normalized
 * position and the offset by which the content is out of place. A drag places the content relative
 * to where it began, while LateUpdate turns that movement into a velocity and, after release,
 * spends it as a glide or eases the content back from an edge.
 */
#include "engine/render/ScrollRect.h"

#include "engine/core/Time.h"
#include "engine/render/RenderEnums.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include <algorithm>
#include <cmath>

void ScrollRect::Reflect(TypeInfo& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

namespace {
struct Box {
    Vec2 min, max;
};

// A rectangle's bounds in the space of `space` (the content's parent), through the screen.
Box BoundsIn(const RectTransform& r, const Node* space) {
    Vec2 c[4];
    r.GetScreenCorners(c);
    Affine2D toSpace = Affine2D{};
    // With no RectTransform on the parent the transform stays the identity, and the box is left in
    // screen coordinates.
    if (auto* rt = space ? space->GetComponent<RectTransform>() : nullptr) toSpace = rt->LocalToScreen().Inverse();
    // Seeded from a real corner; starting from zero would stretch a box that lies away from the
    // origin.
    Box b{toSpace.Apply(Vec3{c[0]}).xy(), toSpace.Apply(Vec3{c[0]}).xy()};
    for (Vec2 p : c) {
        Vec2 q = toSpace.Apply(Vec3{p}).xy();
        b.min = {std::min(b.min.x, q.x), std::min(b.min.y, q.y)};
        b.max = {std::max(b.max.x, q.x), std::max(b.max.y, q.y)};
    }
    return b;
}

// Gives the box in the parent's space, as BoundsIn does for the view, so the edges of the two can
// be subtracted directly.
Box ContentBox(const RectTransform& content) {
    Vec3 p = content.node()->GetLocalPosition();
    Vec3 s = content.node()->GetLocalScale();
    UIRect r = content.rect();
    return {{p.x + r.xMin() * s.x, p.y + r.yMin() * s.y}, {p.x + r.xMax() * s.x, p.y + r.yMax() * s.y}};
}
}  // namespace

Vec2 ScrollRect::ScrollRange() const {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    if (!c || !v) return {};
    c->ApplyLayout();
    Box cb = ContentBox(*c), vb = BoundsIn(*v, c->node()->Parent());
    // Content 1000 high in a view of 400 can travel 600; content smaller than the view gives 0,
    // not a negative range.
    return {std::max(0.f, (cb.max.x - cb.min.x) - (vb.max.x - vb.min.x)),
            std::max(0.f, (cb.max.y - cb.min.y) - (vb.max.y - vb.min.y))};
}

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    if (!c || !v) return {};
    c->ApplyLayout();
    Box cb = ContentBox(*c), vb = BoundsIn(*v, c->node()->Parent());
    Vec2 range = ScrollRange();
    // 0 means the min edges meet, 1 the max edges. With a range of 600, a view starting at 0 and
    // content at -150, the result is 0.25. A range near zero reports 0 instead of dividing by it.
    return {range.x > 1e-4f ? (vb.min.x - cb.min.x) / range.x : 0.f, range.y > 1e-4f ? (vb.min.y - cb.min.y) / range.y : 0.f};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 now = normalizedPosition(), range = ScrollRange();
    // The content moves against the scroll: from 0.25 to 0.5 over a range of 600 is a move of
    // -150. The position is not limited to 0..1 here.
    Vec2 move{-(p.x - now.x) * range.x, -(p.y - now.y) * range.y};
    c->SetAnchoredPosition(c->anchoredPosition + move);
    if (move.x != 0 || move.y != 0) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

// Signed distance the content is out of place, so subtracting it from the anchored position puts
// the content back. A view of 0..400 over content at 50..650 gives 50; an axis that does not
// scroll gives 0.
Vec2 ScrollRect::Offset() const {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    if (!c || !v) return {};
    Box cb = ContentBox(*c), vb = BoundsIn(*v, c->node()->Parent());
    auto axis = [](float cmin, float cmax, float vmin, float vmax) {
        if (cmax - cmin < vmax - vmin) return cmin - vmin;   // smaller than the view: rests at the start
        if (cmin > vmin) return cmin - vmin;
        if (cmax < vmax) return cmax - vmax;
        return 0.f;
    };
    // The start of the vertical axis is the top.
    float oy = (cb.max.y - cb.min.y < vb.max.y - vb.min.y) ? cb.max.y - vb.max.y : axis(cb.min.y, cb.max.y, vb.min.y, vb.max.y);
    return {horizontal ? axis(cb.min.x, cb.max.x, vb.min.x, vb.max.x) : 0.f, vertical ? oy : 0.f};
}

bool ScrollRect::IsMoving() const {
    if (dragging_) return true;
    Vec2 off = Offset();
    // Both limits are squared: a speed above 1 unit per second, or more than 0.1 units past an
    // edge.
    return velocity_.SqrLength() > 1 || (movementType == ScrollMovementType::Elastic && off.SqrLength() > 0.01f);
}

namespace {
// Measured in the parent's space because the content itself moves during the drag, and its own
// space would shift under the finger.
Vec2 PointerIn(const RectTransform* content, Vec2 screen) {
    const Node* parent = content->node()->Parent();
    auto* rt = parent ? parent->GetComponent<RectTransform>() : nullptr;
    Vec2 local = screen;
    if (rt) rt->ScreenPointToLocal(screen, local);
    return local;
}
}  // namespace

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c || !IsActiveAndEnabled()) return;
    dragging_ = true;
    velocity_ = {};
    // From where the finger went down, so the content keeps up with it over the drag threshold.
    dragStartPointer_ = PointerIn(c, e.pressPosition);
    c->ApplyLayout();
    dragStartContent_ = c->anchoredPosition;
    // Makes the first speed measured in LateUpdate cover only this drag's movement.
    prevContent_ = dragStartContent_;
    onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c || !dragging_) return;
    Vec2 delta = PointerIn(c, e.position) - dragStartPointer_;
    // Worked out from the drag's start rather than the last position, so the pull-back applied
    // below does not build up from move to move.
    Vec2 target = dragStartContent_ + Vec2{horizontal ? delta.x : 0.f, vertical ? delta.y : 0.f};
    Vec2 before = normalizedPosition();
    c->SetAnchoredPosition(target);
    Vec2 off = Offset();
    if (movementType == ScrollMovementType::Clamped) {
        c->SetAnchoredPosition(c->anchoredPosition - off);
    } else if (movementType == ScrollMovementType::Elastic && (off.x != 0 || off.y != 0)) {
        // Past an edge the content follows the finger at a third of the pace.
        c->SetAnchoredPosition(c->anchoredPosition - off * (2.f / 3.f));
    }
    if (!(normalizedPosition() == before)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (!dragging_) return;
    dragging_ = false;
    if (!inertia) velocity_ = {};
    onEndDrag.Invoke(e);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime;
    if (dt <= 0) return;
    c->ApplyLayout();
    Vec2 pos = c->anchoredPosition;
    if (dragging_) {
        // Smoothed speed of the finger's last moves, for the glide after release.
        Vec2 v = (pos - prevContent_) / dt;
        // At 60 frames a second the new speed weighs 1/6, from 0.1 s upwards it replaces the old
        // one. A finger held still lets the speed fade before release.
        velocity_ = Vec2::Lerp(velocity_, v, std::min(1.f, dt * 10));
    } else {
        Vec2 off = Offset();
        Vec2 move{};
        if (movementType == ScrollMovementType::Elastic && (off.x != 0 || off.y != 0)) {
            // The exponential keeps the return's pace independent of the frame rate: elasticity
            // 0.1 and dt 0.02 give k = 1 - e^-0.5, about 0.39 of the remaining distance. The floor
            // avoids dividing by zero.
            float k = 1 - std::exp(-dt / std::max(elasticity, 1e-3f) * 2.5f);
            move = -off * k;
            // The last 0.1 units are covered at once, since the easing alone would only approach
            // the edge.
            if (off.SqrLength() < 0.01f) move = -off;
            velocity_ = {};
        } else if (inertia && velocity_.SqrLength() > 1) {
            move = velocity_ * dt;
            // The rate is the share of speed left after one second: 0.25 leaves half after 0.5 s.
            velocity_ = velocity_ * std::pow(decelerationRate, dt);
            if (velocity_.SqrLength() < 1) velocity_ = {};
        } else {
            velocity_ = {};
        }
        if (move.x != 0 || move.y != 0) {
            c->SetAnchoredPosition(pos + Vec2{horizontal ? move.x : 0.f, vertical ? move.y : 0.f});
            if (movementType == ScrollMovementType::Clamped) {
                c->SetAnchoredPosition(c->anchoredPosition - Offset());
                velocity_ = {};
            }
            onValueChanged.Invoke(normalizedPosition());
        }
    }
    // Stored every frame, after any move, so the next speed spans just one frame.
    prevContent_ = c->anchoredPosition;
}

// A still view sleeps; a drag, a glide or an elastic return takes every frame.
double ScrollRect::SecondsUntilDue() const { return IsMoving() ? 0 : kNotDue; }
