/*
 * Turns a UI node's anchors, pivot and size into a rectangle and a local position, and maps that
 * rectangle to window pixels and back. The rectangle is worked out afresh on each call from the
 * parent's, so a write to a public field shows in rect() at once. The node itself moves only in
 * ApplyLayout, which the setters here end with. ApplyLayout remembers what it last wrote, to tell
 * a move by other code from its own.
 */
#include "engine/render/RectTransform.h"

#include "engine/render/Canvas.h"
#include "engine/render/Screen.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include <algorithm>
#include <cmath>

void RectTransform::Reflect(TypeInfo& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("stretch", [](Component* c, const Json& j, LoadContext& ctx) {
            // Works as a command, not a stored value: true overwrites the anchors, sizeDelta and
            // anchoredPosition held at that moment, false leaves them alone.
            bool on = false;
            if (!FieldCodec<bool>::Read(on, j, ctx)) return false;
            if (on) static_cast<RectTransform*>(c)->StretchToParent();
            return true;
        });
}

namespace {
Canvas* RootCanvasAt(const Node* n) {
    if (!n) return nullptr;
    auto* c = n->GetComponent<Canvas>();
    return c && c->IsRootCanvas() ? c : nullptr;
}

Canvas* RootCanvasOf(const Node* n) {
    Canvas* found = nullptr;
    // The walk goes on after a match, so the topmost canvas wins over nested ones.
    for (const Node* a = n; a; a = a->Parent())
        if (auto* c = a->GetComponent<Canvas>()) found = c;
    return found;
}
}  // namespace

RectTransform* RectTransform::ParentRect() const {
    Node* p = node() ? node()->Parent() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

// The parent's rectangle: a canvas root without a RectTransform still spans the canvas.
UIRect RectTransform::ParentArea() const {
    if (RectTransform* p = ParentRect()) return p->rect();
    Node* p = node() ? node()->Parent() : nullptr;
    if (Canvas* c = RootCanvasAt(p)) {
        Vec2 size = c->Size();
        return {-size.x / 2, -size.y / 2, size.x, size.y};
    }
    // With no parent rectangle and no root canvas above, the anchors add nothing and the size is
    // sizeDelta alone.
    return {};
}

UIRect RectTransform::rect() const {
    Vec2 size;
    if (Canvas* c = RootCanvasAt(node())) {
        size = c->Size();
    } else {
        Vec2 parent = ParentArea().size();
        // Anchors 0 to 1 in a parent 720 wide with sizeDelta −40 give a width of 680.
        size = {(anchorMax.x - anchorMin.x) * parent.x + sizeDelta.x, (anchorMax.y - anchorMin.y) * parent.y + sizeDelta.y};
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeDelta(Vec2 size) {
    sizeDelta = size;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    anchoredPosition = position;
    ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vec2 parent = ParentArea().size();
    // The inverse of the size formula in rect(): for 300 units with anchors 0.25 to 0.75 in a
    // parent 400 wide, sizeDelta becomes 300 − 200 = 100.
    if (axis == 0) sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parent.x;
    else sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parent.y;
    ApplyLayout();
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
    ApplyLayout();
}

void RectTransform::ApplyLayout() {
    Node* n = node();
    if (!n || RootCanvasAt(n)) return;
    Vec3 local = n->GetLocalPosition();
    // Code that moved the node (a tween, SetLocalPosition, a new parent) moved the anchored position
    // with it, unless the anchored position was itself set since: then that value wins.
    bool moved = applied_ && (std::fabs(local.x - lastApplied_.x) > 1e-4f || std::fabs(local.y - lastApplied_.y) > 1e-4f);
    // A tween that took x from 10 to 15 adds 5 here. Before the first layout there is nothing to
    // compare with, so the node's earlier position is replaced.
    if (moved && anchoredPosition == lastAnchored_)
        anchoredPosition += Vec2{local.x - lastApplied_.x, local.y - lastApplied_.y};
    UIRect pr = ParentArea();
    Vec2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    Vec2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    // The pivot picks the point between the two anchors: anchors 0 to 1 over −100..100 with pivot
    // 0 start at −100, and anchoredPosition 20 then gives −80.
    Vec2 p = lo + Vec2{(hi.x - lo.x) * pivot.x, (hi.y - lo.y) * pivot.y} + anchoredPosition;
    Vec3 target{p.x, p.y, local.z};
    if (!(target == local)) n->SetLocalPosition(target);
    lastApplied_ = target;
    lastAnchored_ = anchoredPosition;
    applied_ = true;
}

Affine2D RectTransform::LocalToScreen() const {
    Canvas* c = RootCanvasOf(node());
    Affine2D toScreen = c ? c->CanvasToScreen() * c->node()->WorldToLocal() : Affine2D{};
    return toScreen * node()->LocalToWorld();
}

Vec2 RectTransform::ScreenCenter() const { return LocalToScreen().Apply(Vec3{rect().center()}).xy(); }

void RectTransform::GetScreenCorners(Vec2 out[4]) const {
    UIRect r = rect();
    Affine2D m = LocalToScreen();
    out[0] = m.Apply(Vec3{r.xMin(), r.yMin()}).xy();
    out[1] = m.Apply(Vec3{r.xMin(), r.yMax()}).xy();
    out[2] = m.Apply(Vec3{r.xMax(), r.yMax()}).xy();
    out[3] = m.Apply(Vec3{r.xMax(), r.yMin()}).xy();
}

void RectTransform::GetScreenBounds(Vec2& min, Vec2& max) const {
    Vec2 c[4];
    GetScreenCorners(c);
    min = max = c[0];
    // Rotation can make any corner the outermost one, so all four are compared.
    for (Vec2 p : c) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    Affine2D m = LocalToScreen();
    float det = m.a * m.d - m.b * m.c;
    // A node scaled to zero has no inverse; `local` is then left unset, and ContainsScreenPoint
    // answers false without reading it.
    if (std::fabs(det) < 1e-12f) return false;
    local = m.Inverse().Apply(Vec3{screen}).xy();
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenPointToLocal(screen, local) && rect().Contains(local);
}
