/*
 * Tracks the outermost enabled canvases and maps their units to the viewport. ScaleFactor is the
 * base for both Size and CanvasToScreen, so layout and drawing agree on one scale.
 */
#include "engine/render/Canvas.h"

#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include <algorithm>
#include <cmath>

namespace {
std::vector<Canvas*>& Roots() {
    static std::vector<Canvas*> roots;
    return roots;
}

// Parents are laid out before their children, and an inactive node ends the walk for its whole
// subtree.
void LayOut(Node* n) {
    if (!n->ActiveInHierarchy()) return;
    if (auto* rt = n->GetComponent<RectTransform>()) rt->ApplyLayout();
    for (int i = 0; i < n->ChildCount(); ++i) LayOut(n->GetChild(i));
}
}  // namespace

void Canvas::Reflect(TypeInfo& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder).Field("referenceResolution", &Canvas::referenceResolution);
}

const std::vector<Canvas*>& Canvas::RootCanvases() { return Roots(); }

bool Canvas::IsRootCanvas() const {
    for (Node* a = node() ? node()->Parent() : nullptr; a; a = a->Parent())
        if (a->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    // Decided once, on enabling: reparenting an enabled canvas doesn't update the list.
    if (IsRootCanvas()) Roots().push_back(this);
}

void Canvas::OnDisable() { std::erase(Roots(), this); }

// Width and height weigh equally (they agree anyway while the design keeps 9:16).
float Canvas::ScaleFactor() const {
    ScreenRect vp = Screen::Viewport();
    float rx = referenceResolution.x > 0 ? vp.w / referenceResolution.x : 1;
    float ry = referenceResolution.y > 0 ? vp.h / referenceResolution.y : 1;
    // The logarithms below need positive ratios, and Size divides by the result.
    if (rx <= 0 || ry <= 0) return 1;
    // Geometric mean of the two ratios: 2 and 0.5 give 1, where a plain average would give 1.25.
    return std::exp((std::log(rx) + std::log(ry)) / 2);
}

Vec2 Canvas::Size() const {
    ScreenRect vp = Screen::Viewport();
    float s = ScaleFactor();
    return {vp.w / s, vp.h / s};
}

Affine2D Canvas::CanvasToScreen() const {
    ScreenRect vp = Screen::Viewport();
    float s = ScaleFactor();
    // The canvas origin lands on the viewport centre; the negative scale turns y up into window y
    // down.
    return {s, 0, 0, -s, vp.x + vp.w / 2, vp.y + vp.h / 2, 0};
}

void Canvas::ApplyLayout() {
    if (node()) LayOut(node());
}
