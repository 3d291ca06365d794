/*
 * Lays out the level cards once and reuses them for every page. Start loads the list, counts the
 * pages, builds cards and dots and opens the page with the player's next level. Arrows and swipes
 * both end in TurnTo, which refills the single page node, moves it to one side and lets it slide
 * back to rest. currentPageIndex is changed by ReloadPage, which also updates arrows and dots, so
 * page changes must go through it.
 */
#include "game/screens/MireloLevelScene.h"

#include "engine/core/SceneManager.h"
#include "engine/core/TweenManager.h"
#include "engine/core/Tweens.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"
#include "game/config/ConfigMan.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/DialogManager.h"
#include "game/frame/Utils.h"
#include "game/gameplay/GameMan.h"
#include "game/player/PlayerMan.h"
#include "game/screens/MireloLevelItemComponent.h"
#include "game/screens/PageSwipe.h"

#include <algorithm>

void MireloLevelScene::Reflect(TypeInfo& t) {
    t.Field("PageSkinCount", &MireloLevelScene::PageSkinCount)
        .Field("COL_COUNT", &MireloLevelScene::COL_COUNT)
        .Field("ROW_COUNT", &MireloLevelScene::ROW_COUNT)
        .Field("ndLeftTop", &MireloLevelScene::ndLeftTop)
        .Field("levelPage", &MireloLevelScene::levelPage)
        .Field("levelItemPrefab", &MireloLevelScene::levelItemPrefab)
        .Field("leftButton", &MireloLevelScene::leftButton)
        .Field("rightButton", &MireloLevelScene::rightButton)
        .Field("ndPageDots", &MireloLevelScene::ndPageDots)
        .Field("SwipeDistance", &MireloLevelScene::SwipeDistance)
        .Field("SlideSeconds", &MireloLevelScene::SlideSeconds)
        .Handler("LeftClicked", &MireloLevelScene::LeftClicked)
        .Handler("RightClicked", &MireloLevelScene::RightClicked)
        .Handler("BackClicked", &MireloLevelScene::BackClicked);
}

void MireloLevelScene::Start() {
    Utils::MoveBelowNotch(ndLeftTop.Get());
    GameMan* game = GameMan::Instance();
    levelConfigs = ConfigMan::Instance()->GetFullLevelConfigs(game->levelListType,
                                                              PlayerMan::Instance()->GetGroup(ABTestType_Level));
    // PageSkinCount can be set from scene data; the minimum of 1 keeps a zero from dividing.
    const int perPage = std::max(1, PageSkinCount);
    // Rounds up so that a part-filled last page counts: 25 levels at 12 a page give (25 + 11) / 12
    // = 3. An empty list gives 0 pages.
    pageCount = (static_cast<int>(levelConfigs.size()) + perPage - 1) / perPage;
    if (RectTransform* rect = levelPage ? levelPage->GetComponent<RectTransform>() : nullptr)
        levelPageWidth = rect->Size().x;
    // Needs levelPageWidth from above for the column positions. The dots must likewise exist
    // before ReloadPage, which gives them their sprites.
    InitLevels();
    MakePageDots();
    if (Node* page = levelPage.Get()) {
        auto* swipe = page->AddComponent<PageSwipe>();
        swipe->onDrag = [this](float offset) { SetPageOffset(offset); };
        swipe->onRelease = [this](float offset) { OnSwipeReleased(offset); };
    }
    ReloadPage(ProgressPage());
}

int MireloLevelScene::ProgressPage() const {
    const int perPage = std::max(1, PageSkinCount);
    const int unlock = GameMan::Instance()->GetUnlockLevel();
    // At 12 a page, level 12 gives 23 / 12 - 1 = 0 and level 13 gives 24 / 12 - 1 = 1. The 64-bit
    // sum keeps a very large unlock level from overflowing, and the clamp below then brings it to
    // the last page.
    const int page = static_cast<int>((int64_t{unlock} + perPage - 1) / perPage - 1);   // ceil(unlock / perPage) − 1
    // An empty list still shows page 0 (with nothing on it) rather than a negative page.
    return std::max(0, std::min(pageCount - 1, page));
}

void MireloLevelScene::InitLevels() {
    Node* page = levelPage.Get();
    if (!page || !levelItemPrefab) return;
    for (int i = 0; i < ROW_COUNT; ++i) {
        for (int j = 0; j < COL_COUNT; ++j) {
            Node* item = Resources::Instantiate(levelItemPrefab, page);
            if (!item) continue;
            // Positions are offsets from the page's origin. With two columns on a width of 600 the
            // cards sit at -150 and 150; rows go down from +RowSpacing through 0 to -RowSpacing.
            // That is symmetrical for two columns and three rows, so other counts shift the grid
            // to one side.
            const Vec2 at{levelPageWidth / static_cast<float>(COL_COUNT) * (static_cast<float>(j) - 0.5f),
                          (1.f - static_cast<float>(i)) * RowSpacing};
            if (auto* rect = item->GetComponent<RectTransform>()) rect->SetAnchoredPosition(at);
            else item->SetLocalPosition({at.x, at.y, 0});
            item->SetLocalScale({1, 1, 1});
            // Cards are stored row by row, left to right, and ReloadPage deals out the levels in
            // this same order.
            levelItems.emplace_back(item);
        }
    }
}

void MireloLevelScene::ReloadPage(int page) {
    currentPageIndex = page;
    SetArrows(page > 0, page < pageCount - 1);
    RefreshPageDots();
    // Index of the page's first level: page 2 at 12 a page starts at 24, and card i shows level 24
    // + i.
    const size_t first = static_cast<size_t>(std::max(0, page)) * static_cast<size_t>(std::max(1, PageSkinCount));
    for (size_t i = 0; i < levelItems.size(); ++i) {
        Node* item = levelItems[i].Get();
        if (!item) continue;
        auto* card = item->GetComponent<MireloLevelItemComponent>();
        const size_t at = first + i;
        // Hides cards beyond PageSkinCount, when the grid is larger than a page, and those past
        // the end of the list on a short last page.
        if (i < static_cast<size_t>(PageSkinCount) && at < levelConfigs.size() && card) {
            item->SetActive(true);
            card->Init(levelConfigs[at], static_cast<int>(i));
        } else {
            item->SetActive(false);
        }
    }
}

void MireloLevelScene::SetArrows(bool left, bool right) {
    if (Button* b = leftButton.Get()) b->SetInteractable(left);
    if (Button* b = rightButton.Get()) b->SetInteractable(right);
}

void MireloLevelScene::LeftClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (currentPageIndex <= 0) return;   // a disabled arrow pressed by a script
    SetArrows(false, false);
    // The negative offset makes the earlier page come in from the left; RightClicked uses the
    // positive one.
    TurnTo(currentPageIndex - 1, -levelPageWidth);
}

void MireloLevelScene::RightClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (currentPageIndex >= pageCount - 1) return;
    SetArrows(false, false);
    TurnTo(currentPageIndex + 1, levelPageWidth);
}

void MireloLevelScene::TurnTo(int page, float offset) {
    // There is one page node, so the old cards are replaced at once and just the new page is seen
    // sliding. The offset is set after the refill, before the slide starts from it.
    ReloadPage(page);
    SetPageOffset(offset);
    SlideToRest();
}

void MireloLevelScene::SlideToRest() {
    // The slide is registered under levelPage, which is how Kill finds it. Without this a slide
    // still running would pull at the same position as the new one. A page already at rest needs
    // no tween.
    TweenManager::Kill(levelPage.Get());
    if (levelPage && PageOffset() != 0)
        Tweens::To([this] { return PageOffset(); }, [this](float x) { SetPageOffset(x); }, 0.f, SlideSeconds,
                   levelPage.Get());
}

float MireloLevelScene::PageOffset() const {
    const RectTransform* rect = levelPage ? levelPage->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->anchoredPosition.x : 0;
}

void MireloLevelScene::SetPageOffset(float x) {
    if (RectTransform* rect = levelPage ? levelPage->GetComponent<RectTransform>() : nullptr)
        rect->SetAnchoredPosition({x, rect->anchoredPosition.y});
}

void MireloLevelScene::OnSwipeReleased(float offset) {
    // Far enough towards a page that exists turns to it, the new page coming from where the
    // finger left the old one; anything else slides back.
    const int toward = offset <= -SwipeDistance ? 1 : offset >= SwipeDistance ? -1 : 0;
    const int page = currentPageIndex + toward;
    // A swipe past the first or last page fails this test and slides back like one that was too
    // short.
    if (toward != 0 && page >= 0 && page < pageCount) {
        AudioPlayer::Instance()->PlayEffectByKey("button");
        // Released at -200 on a width of 600, the next page starts at -200 + 600 = 400, right
        // beside where the old one was, and slides to 0.
        TurnTo(page, offset + static_cast<float>(toward) * levelPageWidth);
        return;
    }
    SlideToRest();
}

void MireloLevelScene::MakePageDots() {
    Node* dots = ndPageDots.Get();
    if (!dots || pageCount <= 1) return;
    // Evenly spaced, closer when there are many pages so they always fit between the arrows.
    const float row = dots->GetComponent<RectTransform>() ? dots->GetComponent<RectTransform>()->sizeDelta.x : 460.f;
    // On a row of 460, 10 pages keep the full spacing of 34 and dots of 22; 20 pages shrink to a
    // spacing of 23 and dots of 17.25.
    const float spacing = std::min(34.f, row / static_cast<float>(pageCount));
    const float size = std::min(22.f, spacing * 0.75f);
    for (int i = 0; i < pageCount; ++i) {
        Node* dot = Node::Create("Dot" + std::to_string(i + 1), dots);
        dot->layer = Layers::UI;
        auto* rect = dot->AddComponent<RectTransform>();
        rect->sizeDelta = {size, size};
        // Centres the dots on their parent: three pages at a spacing of 34 give -34, 0 and 34.
        rect->SetAnchoredPosition({(static_cast<float>(i) - static_cast<float>(pageCount - 1) / 2) * spacing, 0});
        auto* image = dot->AddComponent<Image>();
        // The dots are for show, so they must not catch taps or drags meant for what lies beneath.
        image->raycastTarget = false;
    }
}

void MireloLevelScene::RefreshPageDots() {
    Node* dots = ndPageDots.Get();
    if (!dots) return;
    // A dot's place among the children is its page number, so no other child may be put before the
    // dots.
    int i = 0;
    for (Node* dot : dots->Children()) {
        if (auto* image = dot->GetComponent<Image>())
            Utils::SetSpriteFrame(image, "UI", i == currentPageIndex ? "page_dot_on" : "page_dot");
        ++i;
    }
}

void MireloLevelScene::BackClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    SceneManager::LoadScene("StartScene");
}

void MireloLevelScene::OnDestroy() {
    AudioPlayer::Instance()->ClearAll();
    DialogManager::Instance()->CloseAll();
    Utils::DoGC(false);
}
