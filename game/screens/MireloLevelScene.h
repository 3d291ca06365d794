#pragma once
// The level selection ("LevelScene"): the levels of the current list six to a page, as live
// miniatures, paged by the arrows or by a swipe, the new page sliding in; dots under the page
// show where the player is. It opens on the page of the player's next level.
#include "engine/render/Button.h"
#include "game/config/LevelConfig.h"
#include "game/frame/BackHandler.h"

#include <memory>
#include <vector>

class Prefab;
class TypeInfo;

class MireloLevelScene : public Component, public IBackHandler {
public:
    static constexpr float RowSpacing = 370;
    static void Reflect(TypeInfo& t);

    int PageSkinCount = 6;   // levels per page
    int COL_COUNT = 2;
    int ROW_COUNT = 3;
    Ref<Node> ndLeftTop;     // moved down on notched screens
    Ref<Node> levelPage;     // the page area; its width is the page width
    std::shared_ptr<Prefab> levelItemPrefab;
    Ref<Button> leftButton;
    Ref<Button> rightButton;
    int currentPageIndex = 0;
    Ref<Node> currentPageView;   // not used
    float levelPageWidth = 0;
    std::vector<LevelConfig> levelConfigs;
    int pageCount = 0;
    std::vector<Ref<Node>> levelItems;   // made once, refilled for every page
    Ref<Node> ndPageDots;     // one dot a page, the current one lit
    float SwipeDistance = 120;   // canvas units of a swipe that turns the page
    float SlideSeconds = 0.25f;

    void LeftClicked();
    void RightClicked();
    void BackClicked();
    void OnBackPressed() override { BackClicked(); }
    void ReloadPage(int page);
    void InitLevels();
    // The page that holds the player's next level (the last page beyond the list).
    int ProgressPage() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetArrows(bool left, bool right);
    // Shows `page`, sliding it in from `offset` canvas units (0: at once).
    void TurnTo(int page, float offset);
    // Slides the page from where it stands back to its rest position.
    void SlideToRest();
    void SetPageOffset(float x);
    float PageOffset() const;
    void MakePageDots();
    void RefreshPageDots();
    void OnSwipeReleased(float offset);
};
