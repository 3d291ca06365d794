/*
 * Makes a scroll view rest on whole pages. OnStart sizes the content and fills posList, on which
 * the other methods rely, so run it again when the number of pages changes. Ending a drag picks a
 * page and sets a target, and Update then slides there until stopMove is set; pageTo jumps without
 * a slide. Page changes from either path go through ReportPage.
 */
#include "game/frame/PageView.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/resources/Reflection.h"

#include <algorithm>
#include <cmath>

void PageView::Reflect(TypeInfo& t) {
    t.Field("smooting", &PageView::smooting).Field("sensitivity", &PageView::sensitivity);
}

void PageView::OnStart() {
    rect = node()->GetComponent<ScrollRect>();
    ScrollRect* scroll = rect.Get();
    if (!scroll) return;
    content = scroll->content;
    RectTransform* c = content.Get();
    auto* own = node()->GetComponent<RectTransform>();
    if (!c || !own) return;
    const float w = own->Size().x;
    const int n = c->node()->ChildCount();
    // Whatever the content's anchors, its width becomes one view width a page.
    c->SetSizeWithCurrentAnchors(0, w * static_cast<float>(n));
    // The normalised position runs over the content's width less one view. Three pages 100 wide
    // give a range of 200 and positions 0, 0.5 and 1; a single page has no range and gets 0.
    const float range = c->Size().x - w;
    posList.clear();
    for (int i = 0; i < n; ++i) posList.push_back(range > 0 ? w * static_cast<float>(i) / range : 0.f);
    // OnStart may run more than once; the same scroll view is hooked only the first time, or each
    // drag would be handled twice.
    if (listened_.Get() != scroll) {
        beginListener_ = scroll->onBeginDrag.AddListener([this](const PointerEventData& e) { OnBeginDrag(e); });
        endListener_ = scroll->onEndDrag.AddListener([this](const PointerEventData& e) { OnEndDrag(e); });
        listened_ = scroll;
    }
}

void PageView::OnDestroy() {
    if (ScrollRect* scroll = listened_.Get()) {
        scroll->onBeginDrag.RemoveListener(beginListener_);
        scroll->onEndDrag.RemoveListener(endListener_);
    }
}

void PageView::Update() {
    if (isDrag || stopMove) return;
    ScrollRect* scroll = rect.Get();
    if (!scroll) return;
    startTime += Time::deltaTime;
    const float t = startTime * smooting;
    const float from = scroll->horizontalNormalizedPosition();
    scroll->StopMovement();   // the snap, not inertia, moves the content now
    // The start is read afresh each frame, so the slide eases towards the target. Once t reaches 1
    // the whole remaining distance is covered and the page sits exactly in place; with smooting at
    // 4 that takes 0.25 s.
    scroll->SetHorizontalNormalizedPosition(from + (targethorizontal - from) * std::min(1.f, t));
    if (t >= 1) stopMove = true;
}

void PageView::OnBeginDrag(const PointerEventData&) {
    isDrag = true;
    if (ScrollRect* scroll = rect.Get()) startDragHorizontal = scroll->horizontalNormalizedPosition();
}

// With no pages this still answers 0, so a caller must check posList before using the result as an
// index.
int PageView::NearestPage(float p) const {
    int best = 0;
    for (int i = 1; i < static_cast<int>(posList.size()); ++i)
        if (std::fabs(posList[static_cast<size_t>(i)] - p) < std::fabs(posList[static_cast<size_t>(best)] - p)) best = i;
    return best;
}

void PageView::OnEndDrag(const PointerEventData&) {
    ScrollRect* scroll = rect.Get();
    isDrag = false;
    if (!scroll || posList.empty()) return;
    const float now = scroll->horizontalNormalizedPosition();
    // With sensitivity 0.5, a drag from 0 to 0.2 counts as 0.3, which in a three-page view picks
    // the second page instead of falling back to the first.
    const float p = std::clamp(now + (now - startDragHorizontal) * sensitivity, 0.f, 1.f);
    const int page = NearestPage(p);
    ReportPage(page);
    targethorizontal = posList[static_cast<size_t>(page)];
    startTime = 0;
    stopMove = false;
    scroll->StopMovement();
}

void PageView::pageTo(int index) {
    if (index < 0 || index >= GetMaxPageCount()) return;
    if (ScrollRect* scroll = rect.Get()) {
        scroll->StopMovement();
        scroll->SetHorizontalNormalizedPosition(posList[static_cast<size_t>(index)]);
    }
    targethorizontal = posList[static_cast<size_t>(index)];
    // Also ends a slide still under way, which would otherwise go on moving the content.
    stopMove = true;
    ReportPage(index);
}

// Changes and reports the index only; the content doesn't move.
void PageView::SetPageIndex(int index) { ReportPage(index); }

void PageView::ReportPage(int index) {
    if (index == currentPageIndex) return;
    // Stored before the callback, so a listener reading currentPageIndex sees the new page.
    currentPageIndex = index;
    if (OnPageChanged) OnPageChanged(index);
}
