#pragma once
// A horizontal scroll view that settles on whole pages: a drag released between pages snaps to
// the nearest one (pushed on by `sensitivity` times the drag), in 1 / smooting seconds.
//
//   pageView->OnPageChanged = [this](int page) { ShowDots(page); };
//   pageView->OnStart();     // once the pages are in the content
//   pageView->pageTo(2);
#include "engine/render/ScrollRect.h"

#include <functional>
#include <vector>

class TypeInfo;

class PageView : public Component {
public:
    static void Reflect(TypeInfo& t);

    Ref<ScrollRect> rect;
    float targethorizontal = 0;
    bool isDrag = false;
    std::vector<float> posList;   // each page's normalised horizontal position
    int currentPageIndex = -1;    // −1 so the first page shown is always reported
    std::function<void(int)> OnPageChanged;
    Ref<RectTransform> content;
    bool stopMove = true;
    float smooting = 4;
    float sensitivity = 0;
    float startTime = 0;
    float startDragHorizontal = 0;

    // Sizes the content to one view width per page and records the pages' positions.
    void OnStart();
    void pageTo(int index);
    void SetPageIndex(int index);
    int GetMaxPageCount() const { return static_cast<int>(posList.size()); }
    void GetIndex(int) {}
    void OnBeginDrag(const PointerEventData& e);
    void OnEndDrag(const PointerEventData& e);
    // The page nearest to normalised position p (the lower one on a tie).
    int NearestPage(float p) const;

protected:
    void Update() override;
    // Sliding to a page takes frames; a settled page or a drag (the scroll view's) does not.
    double SecondsUntilDue() const override { return isDrag || stopMove ? kNotDue : 0; }
    void OnDestroy() override;

private:
    void ReportPage(int index);
    int beginListener_ = 0, endListener_ = 0;
    Ref<ScrollRect> listened_;
};
