/*
 * Hit testing walks each root canvas's node tree depth first, collecting graphics in draw order,
 * then reverses each canvas's list as it is appended. The canvases themselves are taken from the
 * highest sortingOrder down, so the front of the result is the topmost graphic.
 */
#include "engine/render/UIRaycaster.h"

#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/Mask.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RectTransform.h"

#include <algorithm>

namespace {
// Hits in draw order (the last is on top).
void Collect(Node* n, Vec2 p, std::vector<Graphic*>& hits) {
    if (!n->ActiveInHierarchy()) return;
    // Leaving here drops the whole subtree, so a child cannot opt back in. A disabled group has no
    // effect.
    for (auto* g : n->GetComponents<CanvasGroup>())
        if (g->IsEnabled() && !g->blocksRaycasts) return;
    auto* rt = n->GetComponent<RectTransform>();
    auto* mask = n->GetComponent<Mask>();
    auto* rectMask = n->GetComponent<RectMask2D>();
    bool clips = (mask && mask->IsEnabled()) || (rectMask && rectMask->IsEnabled());
    bool inside = rt && rt->ContainsScreenPoint(p);
    if (clips && !inside) return;   // nothing below a mask is hit outside it
    if (inside)
        for (auto& c : n->Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsEnabled() && g->raycastTarget) hits.push_back(g);
    // Without a mask, children are still tested when the point misses this node, as they may
    // extend beyond its rectangle.
    for (int i = 0; i < n->ChildCount(); ++i) Collect(n->GetChild(i), p, hits);
}
}  // namespace

void UIRaycaster::RaycastAll(Vec2 screen, std::vector<Graphic*>& hits) {
    hits.clear();
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    // Stable, so canvases with equal sortingOrder keep their RootCanvases order and the later one
    // is hit first.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Graphic*> layer;
    // Top first: the last canvas drawn is the first hit.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        c->ApplyLayout();
        layer.clear();
        Collect(c->node(), screen, layer);
        hits.insert(hits.end(), layer.rbegin(), layer.rend());
    }
}

Graphic* UIRaycaster::RaycastTop(Vec2 screen) {
    std::vector<Graphic*> hits;
    RaycastAll(screen, hits);
    return hits.empty() ? nullptr : hits.front();
}
