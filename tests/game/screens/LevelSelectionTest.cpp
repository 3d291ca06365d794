// The level selection: pages of six live miniatures opened on the player's page, locked and
// unlocked cards, the arrows; the paging view and the tab bar used by other screens.
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "game/config/ConfigMan.h"
#include "game/frame/AudioPlayer.h"
#include "game/screens/ButtonConfig.h"
#include "game/screens/LevelBottomTabs.h"
#include "game/screens/LevelsMan.h"
#include "game/screens/MireloLevelItemComponent.h"
#include "game/screens/MireloLevelScene.h"
#include "game/frame/PageView.h"
#include "tests/game/screens/ScreensFixture.h"

#include <vector>

namespace {

// Shared setup for the level selection tests. Open prepares the level list and the player's next
// level before it loads the screen, and ShownCards then gives the active cards in slot order, so a
// test can compare position i in that list with slot i on the page.
class LevelSelectionTest : public ScreensTest {
protected:
    // The level list holds `count` levels (ids 1..count) and the player's next level is `next`;
    // then the level selection opens.
    MireloLevelScene* Open(int count, int next) {
        // This must stay a reference: the resize and renumbering below change the list the screen
        // reads when it opens. Working on a copy would leave the old list in place.
        std::vector<LevelConfig>& levels = ConfigMan::Instance()->GetFullLevelConfigs(
            LevelListType_Normal, Player()->GetGroup(ABTestType_Level));
        // Growing the list appends default entries and shrinking drops the tail, so one test can
        // call Open again with another count, as the table test goes from 45 to 6 to 4.
        levels.resize(static_cast<size_t>(count));
        // Ids follow position, so entry 12 is level 13. The checks on first ids and on locked
        // cards rely on this.
        for (int i = 0; i < count; ++i) levels[static_cast<size_t>(i)].id = i + 1;
        Player()->ForceSetLevel(next);
        Game()->levelListType = LevelListType_Normal;
        // The load comes after the list and the player's level are set, because the opening page
        // is worked out from both. A failed load gives null, which callers must check before using
        // the scene.
        if (!SceneManager::LoadSceneNow("LevelScene")) return nullptr;
        App::RunFrames(1);
        Node* holder = Node::FindByName("LevelScene");
        return holder ? holder->GetComponent<MireloLevelScene>() : nullptr;
    }
    static std::vector<MireloLevelItemComponent*> ShownCards(MireloLevelScene& scene) {
        std::vector<MireloLevelItemComponent*> cards;
        // Cards hidden on a short last page are left out, so the size of the result is the number
        // of levels on that page.
        for (const Ref<Node>& item : scene.levelItems)
            if (item && item->ActiveSelf()) cards.push_back(item->GetComponent<MireloLevelItemComponent>());
        return cards;
    }
    // A missing button reads as not interactable, so only an expectation of true also proves that
    // the button exists.
    static bool Interactable(const Ref<Button>& b) { return b && b->interactable; }
};

}  // namespace

// Opens the screen once per row and checks page count, opening page, card ids and arrows. With six
// cards a page, the page is (next - 1) / 6, held to the last page, and its first id is page × 6 +
// 1: next 13 gives page 2 and first id 13.
TEST_F(LevelSelectionTest, OpensOnThePageOfTheNextLevelWithTheArrowsOfThatPage) {
    struct Case {
        int count, next;
        int pages, page, firstId, shown;
        bool left, right;
    };
    // Pages count from 0, and the number of pages rounds up: 45 levels fill seven pages and leave
    // 3 for the eighth, which has index 7. Next 46 would fall on the same index, while next 9 of 4
    // levels would give page 1 and is held to 0.
    const Case cases[] = {
        {45, 13, 8, 2, 13, 6, true, true},    // levels 13–18
        {45, 1, 8, 0, 1, 6, false, true},
        {45, 12, 8, 1, 7, 6, true, true},     // the last level of a page stays on it
        {45, 45, 8, 7, 43, 3, true, false},   // the last page shows 3 and hides 3
        {45, 46, 8, 7, 43, 3, true, false},   // beyond the list: the last page
        {6, 2, 1, 0, 1, 6, false, false},     // one page: both arrows off
        {4, 9, 1, 0, 1, 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " levels, next " + std::to_string(c.next));
        MireloLevelScene* scene = Open(c.count, c.next);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->pageCount, c.pages);
        EXPECT_EQ(scene->currentPageIndex, c.page);
        // The hidden cards of a short page still count here, so the size is six even when only
        // three are shown.
        EXPECT_EQ(scene->levelItems.size(), 6u) << "six cards, made once";
        const auto cards = ShownCards(*scene);
        // This has to stop the test on a mismatch, since the loop below would otherwise compare
        // the wrong set of cards.
        ASSERT_EQ(cards.size(), static_cast<size_t>(c.shown));
        for (size_t i = 0; i < cards.size(); ++i) {
            ASSERT_TRUE(cards[i]->levelConfig);
            EXPECT_EQ(cards[i]->levelConfig->id, c.firstId + static_cast<int>(i));
            // The index is the place on the page, from 0, and not the level's id: level 43 has
            // index 0 on the last page.
            EXPECT_EQ(cards[i]->index_, static_cast<int>(i));
        }
        EXPECT_EQ(Interactable(scene->leftButton), c.left);
        EXPECT_EQ(Interactable(scene->rightButton), c.right);
    }
}

// Runs on the real table instead of a made-up list, so it notices when the last level has no
// miniature to show.
TEST_F(LevelSelectionTest, TheShippedTableOpensOnItsLastPageWithTheLastLevelsMiniature) {
    ConfigMan* tables = ConfigMan::Instance();
    // Open resizes the manager's list in place, so the tables are read afresh before their size is
    // taken as the shipped count.
    ASSERT_TRUE(tables->Reload()) << tables->ReloadError();
    const int count = static_cast<int>(
        tables->GetFullLevelConfigs(LevelListType_Normal, Player()->GetGroup(ABTestType_Level)).size());
    // Making the last level the player's next one both opens the last page and leaves that level
    // unlocked, which the miniature check needs.
    Player()->ForceSetLevel(count);
    Game()->levelListType = LevelListType_Normal;
    ASSERT_TRUE(SceneManager::LoadSceneNow("LevelScene"));
    App::RunFrames(1);
    Node* holder = Node::FindByName("LevelScene");
    MireloLevelScene* scene = holder ? holder->GetComponent<MireloLevelScene>() : nullptr;
    ASSERT_NE(scene, nullptr);
    // Adding 5 before the whole-number division rounds up: 45 levels give 50 / 6 = 8 pages, and 48
    // also give 53 / 6 = 8.
    EXPECT_EQ(scene->pageCount, (count + 5) / 6);
    EXPECT_EQ(scene->currentPageIndex, scene->pageCount - 1);
    const auto cards = ShownCards(*scene);
    ASSERT_FALSE(cards.empty());
    MireloLevelItemComponent& last = *cards.back();
    ASSERT_TRUE(last.levelConfig);
    EXPECT_EQ(last.levelConfig->id, count);
    EXPECT_FALSE(last.IsLocked());
    EXPECT_EQ(last.ndLevel->ChildCount(), 1) << "the last level's miniature";
    EXPECT_FALSE(Interactable(scene->rightButton));
}

// Slots fill row by row from the top left: the column is i % 2 and the row is i / 2, so card 3
// stands at x 180, y 0.
TEST_F(LevelSelectionTest, TheCardsStandTwoByThreeAcrossThePage) {
    MireloLevelScene* scene = Open(45, 1);
    ASSERT_NE(scene, nullptr);
    // The expected columns hold for this width only: each card is centred in its half of the page,
    // 720 / 4 = 180 from the middle.
    ASSERT_EQ(scene->levelPageWidth, 720);
    const float xs[] = {-180, 180}, ys[] = {370, 0, -370};
    for (int i = 0; i < 6; ++i) {
        auto* rect = scene->levelItems[static_cast<size_t>(i)]->GetComponent<RectTransform>();
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->anchoredPosition, (Vec2{xs[i % 2], ys[i / 2]})) << "card " << i;
    }
}

// With level 3 as the next one, levels 1 to 3 are open and 4 to 6 are locked. The open cards are
// then compared, sprite by sprite, with an untouched copy of their level template.
TEST_F(LevelSelectionTest, UnlockedCardsShowAMaskedMiniatureAndLockedCardsALock) {
    MireloLevelScene* scene = Open(45, 3);
    ASSERT_NE(scene, nullptr);
    const auto cards = ShownCards(*scene);
    ASSERT_EQ(cards.size(), 6u);
    for (size_t i = 0; i < cards.size(); ++i) {
        MireloLevelItemComponent& card = *cards[i];
        const bool unlocked = i < 3;   // levels 1..3
        SCOPED_TRACE("level " + std::to_string(card.levelConfig->id));
        EXPECT_EQ(card.IsLocked(), !unlocked);
        EXPECT_EQ(Shown(card.ndUnLock), unlocked);
        EXPECT_EQ(Shown(card.ndLock), !unlocked);
        EXPECT_EQ(Label(card.lblLevel), "LV" + std::to_string(i + 1));
        EXPECT_EQ(Label(card.lblLevel2), "LV" + std::to_string(i + 1));
        // The checks below are for the miniature, which is only expected on an unlocked card.
        if (!unlocked) continue;
        ASSERT_EQ(card.ndLevel->ChildCount(), 1) << "the level's miniature";
        Node* miniature = card.ndLevel->GetChild(0);
        EXPECT_EQ(miniature->GetLocalScale().x, MireloLevelItemComponent::MiniatureScale);
        // The mask's range moves up with the slot, so slot 2 has front 5 and back 4.
        EXPECT_EQ(card.mask->frontSortingOrder, static_cast<int>(i) + 3);
        EXPECT_EQ(card.mask->backSortingOrder, static_cast<int>(i) + 2);
        // Against a fresh copy of the template: every sprite raised by slot + 2 + 300, inside the mask.
        std::unique_ptr<Node> fresh = Resources::InstantiateDetached(
            Resources::LoadPrefab(LevelsMan::LevelTemplatePath(card.levelConfig->id)));
        // This copy belongs to the test and is freed at the end of each pass. It gives the sorting
        // orders as they were before the card raised them.
        ASSERT_NE(fresh, nullptr);
        int compared = 0;
        for (SpriteRenderer* original : fresh->GetComponentsInChildren<SpriteRenderer>(true)) {
            std::string path = original->node()->Path();
            // The first part of the path is the root's name, so it is cut off to look up the same
            // place under the miniature. A path with no slash stays whole, because npos + 1 wraps
            // to 0.
            path = path.substr(path.find('/') + 1);   // below the template's root
            Node* copy = miniature->Find(path);
            if (!copy || !copy->GetComponent<SpriteRenderer>()) continue;   // an authoring aid, removed
            SpriteRenderer* shown = copy->GetComponent<SpriteRenderer>();
            // A sprite of order 5 in slot 2 must end at 5 + 2 + 2 + 300 = 309.
            EXPECT_EQ(shown->sortingOrder, original->sortingOrder + static_cast<int>(i) + 2 + 300) << path;
            EXPECT_EQ(shown->maskInteraction, SpriteMaskInteraction::VisibleInsideMask) << path;
            ++compared;
        }
        // Sprites without a counterpart are skipped above, so without this count the loop could
        // pass having compared nothing.
        EXPECT_GT(compared, 3);
    }
}

// Level 20 lies on page (20 - 1) / 6 = 3, which leaves room to page both ways and to run into both
// ends.
TEST_F(LevelSelectionTest, PagingRefillsTheCardsWithFreshMiniatures) {
    MireloLevelScene* scene = Open(45, 20);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->currentPageIndex, 3);
    scene->LeftClicked();
    EXPECT_EQ(scene->currentPageIndex, 2);
    EXPECT_TRUE(Interactable(scene->leftButton));
    EXPECT_TRUE(Interactable(scene->rightButton));
    // Page 2 holds levels 13 to 18, all below the next level 20, so no card may be locked. A
    // second child would mean that the refill kept the miniature of the page before.
    for (MireloLevelItemComponent* card : ShownCards(*scene)) {
        EXPECT_FALSE(card->IsLocked());
        EXPECT_LE(card->ndLevel->ChildCount(), 1) << "the old page's miniature is gone";
    }
    // Five clicks lead from page 2 to page 7, and the other five must change nothing.
    for (int i = 0; i < 10; ++i) scene->RightClicked();   // stops at the last page
    EXPECT_EQ(scene->currentPageIndex, 7);
    EXPECT_FALSE(Interactable(scene->rightButton));
    // Seven clicks reach page 0 and the last three must not go below it.
    for (int i = 0; i < 10; ++i) scene->LeftClicked();
    EXPECT_EQ(scene->currentPageIndex, 0);
    EXPECT_FALSE(Interactable(scene->leftButton));
}

TEST_F(LevelSelectionTest, AnUnlockedCardStartsItsLevelAndALockedOneClicksAndWobbles) {
    MireloLevelScene* scene = Open(45, 3);
    ASSERT_NE(scene, nullptr);
    const auto cards = ShownCards(*scene);
    // A known current level is set first, so a locked card that wrongly chose its own level would
    // show up as 5 here.
    Game()->RequestLevel(1);
    const size_t sounds = AudioPlayer::Instance()->effects.size();
    cards[4]->LevelClicked();   // level 5: locked
    // A click only requests the scene change, so the pending load is what tells a started level
    // from a refused one.
    EXPECT_FALSE(SceneManager::HasPendingLoad());
    EXPECT_EQ(Game()->CurrentLevel(), 1);
    EXPECT_EQ(AudioPlayer::Instance()->effects.size(), sounds + 1) << "the button sound";
    Node* locked = cards[4]->node();
    App::RunFrames(3);
    EXPECT_GT(std::abs(locked->GetLocalRotation()), 1.f) << "the locked card wobbles";
    // The second wobble has to begin at angle 0. If it took the tilted angle as its base, the card
    // would settle crooked and the check after the wait would fail.
    cards[4]->LevelClicked();   // a second tap mid-wobble starts again from rest
    App::RunSeconds(0.4);
    EXPECT_FLOAT_EQ(locked->GetLocalRotation(), 0.f) << "and comes to rest upright";
    cards[1]->LevelClicked();   // level 2
    EXPECT_EQ(Game()->CurrentLevel(), 2);
    EXPECT_TRUE(SceneManager::HasPendingLoad());
    // The requested load is carried out while frames run, so the active scene is read only after
    // them.
    App::RunFrames(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "GameScene");
}

// Drags the page with replayed input and checks it twice: right after the release, when it must be
// off its resting place, and after 0.3 seconds, when it must lie at 0 with the right dot lit.
TEST_F(LevelSelectionTest, ASwipeTurnsThePageAndAShortOneSlidesBack) {
    MireloLevelScene* scene = Open(45, 13);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->currentPageIndex, 2);
    // Gives the index of the lit dot, or -1 when none is lit. If several were lit, the last one
    // would win.
    const auto litDot = [&] {
        int lit = -1, i = 0;
        for (Node* dot : scene->ndPageDots->Children()) {
            auto* image = dot->GetComponent<Image>();
            if (image && image->sprite && image->sprite->name == "page_dot_on") lit = i;
            ++i;
        }
        return lit;
    };
    ASSERT_EQ(scene->ndPageDots->Children().size(), 8u) << "a dot a page";
    EXPECT_EQ(litDot(), 2);
    const auto pageX = [&] { return scene->levelPage->GetComponent<RectTransform>()->anchoredPosition.x; };
    // The rows build on each other, as the screen is not reopened: the page goes 2, 3, 2, 2, 3.
    // The full swipes cover 500 canvas units, the short one 80, and the last starts at 180, the
    // middle of the right-hand column.
    const struct {
        const char* what;
        float fromX, toX;   // world units: 1 unit is 100 canvas units here
        int page;
    } swipes[] = {
        {"a swipe to the left shows the next page", 2.5f, -2.5f, 3},
        {"a swipe to the right shows the page before", -2.5f, 2.5f, 2},
        {"a short swipe turns nothing", 0.5f, -0.3f, 2},
        {"a swipe that starts on a card turns the page and starts no level", 1.8f, -2.0f, 3},
    };
    for (const auto& s : swipes) {
        SCOPED_TRACE(s.what);
        Replay("{\"drag\": [[" + std::to_string(s.fromX) + ", 0.4], [" + std::to_string(s.toX) + ", 0.4]]}");
        // This holds for the short swipe too: the page has followed the finger and must slide back
        // instead of jumping.
        EXPECT_NE(pageX(), 0.f) << "the page is under way right after the release";
        Replay(R"({"wait": 0.3})");
        EXPECT_EQ(scene->currentPageIndex, s.page);
        EXPECT_NEAR(pageX(), 0.f, 0.01f) << "and has come to rest";
        EXPECT_EQ(litDot(), s.page);
        EXPECT_FALSE(SceneManager::HasPendingLoad());
        // Stops the test if the screen has changed, since the next row goes on using the scene
        // pointer.
        ASSERT_EQ(SceneManager::GetActiveScene()->Name(), "LevelScene");
    }
    scene->RightClicked();
    EXPECT_EQ(scene->currentPageIndex, 4);
    // Page 4 comes after page 3, so it enters from the right and its x starts positive, then falls
    // to 0.
    EXPECT_GT(pageX(), 100.f) << "an arrow slides the page in from its side";
    Replay(R"({"wait": 0.3})");
    EXPECT_NEAR(pageX(), 0.f, 0.01f);
}

// Slot i holds level i + 1. Levels below the next one are done, the next one alone is current, and
// the locked levels after it carry neither mark.
TEST_F(LevelSelectionTest, FinishedLevelsAreMarkedAndTheNextOneStandsOut) {
    MireloLevelScene* scene = Open(45, 3);
    ASSERT_NE(scene, nullptr);
    const auto cards = ShownCards(*scene);
    ASSERT_EQ(cards.size(), 6u);
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(Shown(cards[i]->ndDone), i < 2) << "levels 1 and 2 are finished";
        EXPECT_EQ(Shown(cards[i]->ndCurrent), i == 2) << "level 3 is next";
    }
}

// The number is padded to at least two digits and never cut, so 123 keeps all three. An id with no
// template gives no level at all, which the null result at the end shows.
TEST_F(LevelSelectionTest, TheMiniatureTemplateIsNamedWithTwoDigits) {
    EXPECT_EQ(LevelsMan::LevelTemplatePath(5), "Mirelo/Prefabs/Levels/Level 05");
    EXPECT_EQ(LevelsMan::LevelTemplatePath(12), "Mirelo/Prefabs/Levels/Level 12");
    EXPECT_EQ(LevelsMan::LevelTemplatePath(123), "Mirelo/Prefabs/Levels/Level 123");
    LevelConfig missing;
    missing.id = 999;
    EXPECT_EQ(LevelsMan::Instance()->CreateLevel(missing, 0.28f, nullptr, 0), nullptr);
}

// ---- the paging view

namespace {

// Builds a paging view by hand and logs each page it reports. The log runs on across calls of
// Make, so a test that builds several views has to clear it.
class PageViewTest : public ScreensTest {
protected:
    // A 600-wide scroll view whose content holds `pages` pages.
    PageView* Make(int pages) {
        Node* canvas = Node::FindByName("Canvas");
        Node* view = Node::Create("Pages", canvas);
        view->AddComponent<RectTransform>()->SetSizeDelta({600, 400});
        scroll = view->AddComponent<ScrollRect>();
        Node* content = Node::Create("Content", view);
        auto* contentRect = content->AddComponent<RectTransform>();
        contentRect->SetSizeDelta({600, 400});
        for (int i = 0; i < pages; ++i) Node::Create("Page" + std::to_string(i), content)->AddComponent<RectTransform>();
        scroll->content = contentRect;
        auto* pv = view->AddComponent<PageView>();
        pv->OnPageChanged = [this](int page) { reported.push_back(page); };
        // Start runs last because it needs the content and its pages in place: the page positions
        // and the content's width come from them.
        pv->OnStart();
        return pv;
    }
    ScrollRect* scroll = nullptr;
    std::vector<int> reported;
};

}  // namespace

TEST_F(PageViewTest, PagesSitAtEvenStepsAndPageToJumpsAndReportsOnce) {
    PageView* pv = Make(3);
    // Page i of n sits at i / (n - 1) of the scroll range, so three pages give 0, 0.5 and 1.
    EXPECT_EQ(pv->posList, (std::vector<float>{0, 0.5f, 1}));
    // Make set the content to 600 wide, so 1800 shows that the view widened it to 3 × 600.
    EXPECT_EQ(pv->content->Size().x, 1800);
    EXPECT_EQ(pv->GetMaxPageCount(), 3);
    pv->pageTo(0);
    EXPECT_EQ(reported, std::vector<int>{0}) << "the first page is reported though the view starts on it";
    pv->pageTo(2);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
    pv->pageTo(2);
    pv->pageTo(3);
    pv->pageTo(-1);
    EXPECT_EQ(reported, (std::vector<int>{0, 2})) << "the same page and pages out of range say nothing";
    // This changes the current page and reports it, while the scroll position stays at 1, where
    // page 2 lies.
    pv->SetPageIndex(1);
    EXPECT_EQ(reported, (std::vector<int>{0, 2, 1}));
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1) << "SetPageIndex does not move";
}

// The target is the release position plus the drag distance times the sensitivity, held to 0 to 1,
// and the nearest page wins. In the last row 0.2 + 0.2 × 10 = 2.2 is held to 1, which is page 2;
// in the row before, 0.4 - 0.1 × 2 = 0.2 is nearer to 0 than to 0.5.
TEST_F(PageViewTest, AReleasedDragSnapsToTheNearestPageInAQuarterSecond) {
    struct Case {
        float from, releasedAt, sensitivity;
        int page;
    };
    const Case cases[] = {
        {0.5f, 0.75f, 0, 1},     // halfway between 1 and 2: the lower page
        {0.5f, 0.8f, 0, 2},
        {0.5f, 0.6f, 2, 2},      // pushed on by the drag: 0.6 + 0.1 × 2 = 0.8
        {0.5f, 0.4f, 2, 0},
        {0.0f, 0.2f, 10, 2},     // clamped to the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("released at " + std::to_string(c.releasedAt));
        PageView* pv = Make(3);
        pv->sensitivity = c.sensitivity;
        // The start position must be set before the drag begins, because the pushed-on distance is
        // measured from it.
        scroll->SetHorizontalNormalizedPosition(c.from);
        pv->OnBeginDrag({});
        EXPECT_TRUE(pv->isDrag);
        scroll->SetHorizontalNormalizedPosition(c.releasedAt);
        // Cleared just before the release, so the log holds only the page chosen by letting go.
        reported.clear();
        pv->OnEndDrag({});
        EXPECT_EQ(reported, std::vector<int>{c.page});
        EXPECT_FALSE(pv->stopMove);
        // The two waits stand on either side of the quarter second: at 0.2 the view still moves,
        // at 0.27 it has stopped.
        Wait(0.2);
        EXPECT_FALSE(pv->stopMove) << "still settling";
        Wait(0.07);
        EXPECT_TRUE(pv->stopMove);
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), pv->posList[static_cast<size_t>(c.page)], 1e-4);
        // Each row builds its own view under the same canvas, so the old one is removed before the
        // next is made.
        DestroyImmediate(pv->node());
    }
}

// ---- the tab bar

namespace {

// Builds a bar of five tabs with their names and pages, and four lines that stand between
// neighbouring tabs.
class TabsTest : public ScreensTest {
protected:
    LevelBottomTabs* Make() {
        Node* canvas = Node::FindByName("Canvas");
        Node* bar = Node::Create("Tabs", canvas);
        bar->AddComponent<RectTransform>();
        auto* tabs = bar->AddComponent<LevelBottomTabs>();
        bg = Node::Create("SelectBg", bar);
        // The highlight starts at y -560 and the buttons at -580, so a test can see that the
        // selected button is raised by 20 while the highlight keeps its height.
        bg->SetLocalPosition({0, -560, 0});
        tabs->ndSelectBg = bg;
        for (int i = 0; i < 5; ++i) {
            Node* button = Node::Create("Tab" + std::to_string(i), bar);
            button->SetLocalPosition({0, -580, 0});
            // The index on the button tells the bar which tab was clicked, so it has to match the
            // button's place in the lists.
            button->AddComponent<ButtonConfig>()->index_ = i;
            button->AddComponent<Button>();
            tabs->ndButtons.emplace_back(button);
            tabs->ndNames.emplace_back(Node::Create("Name" + std::to_string(i), bar));
            tabs->ndPages.emplace_back(Node::Create("Page" + std::to_string(i), bar));
            if (i < 4) tabs->ndLines.emplace_back(Node::Create("Line" + std::to_string(i), bar));
        }
        // The bar lays out its tabs when it starts, so this frame may only run once all the lists
        // are filled.
        App::RunFrames(1);   // its start
        return tabs;
    }
    static float X(const Ref<Node>& n) { return n->GetLocalPosition().x; }
    Node* bg = nullptr;
};

}  // namespace

TEST_F(TabsTest, TheThirdTabStartsSelectedWiderRaisedAndNamed) {
    LevelBottomTabs* tabs = Make();
    EXPECT_EQ(tabs->currentTabIndex, 2);
    // Widths 135, 135, 180, 135, 135 from −360.
    const float centres[] = {-292.5f, -157.5f, 0, 157.5f, 292.5f};
    // Each centre is the left edge plus half the width: tab 0 is at -360 + 67.5 = -292.5, and the
    // wide tab 2 runs from -90 to 90, so its centre is 0.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(X(tabs->ndButtons[i]), centres[i]);
        EXPECT_FLOAT_EQ(tabs->ndButtons[i]->GetLocalPosition().y, i == 2 ? -560.f : -580.f);
        EXPECT_FLOAT_EQ(tabs->ndButtons[i]->GetLocalScale().x, i == 2 ? 1.3f : 1.f);
        EXPECT_EQ(tabs->ndNames[i]->ActiveSelf(), i == 2);
        // Pages lie 720 apart with the selected one at 0, so page 0 stands at -1440 and page 4 at
        // 1440.
        EXPECT_FLOAT_EQ(X(tabs->ndPages[i]), (static_cast<float>(i) - 2) * 720);
    }
    // The lines mark the edges between tabs: the first at -360 + 135 = -225, the last at 360 - 135
    // = 225.
    EXPECT_FLOAT_EQ(X(tabs->ndLines[0]), -225);
    EXPECT_FLOAT_EQ(X(tabs->ndLines[3]), 225);
}

TEST_F(TabsTest, ChoosingATabSlidesTheHighlightAndThePagesAndTheSameTabDoesNothing) {
    LevelBottomTabs* tabs = Make();
    const size_t sounds = AudioPlayer::Instance()->effects.size();
    // Tab 2 is already selected, so this click must neither play a sound nor move anything. The
    // wait after it gives a wrongly started slide time to show.
    tabs->OnButtonClicked(tabs->ndButtons[2].Get());
    Wait(0.3);
    EXPECT_EQ(AudioPlayer::Instance()->effects.size(), sounds) << "no sound";
    EXPECT_FLOAT_EQ(bg->GetLocalPosition().x, 0) << "no tween";

    tabs->ndButtons[0]->GetComponent<Button>()->onClick.Invoke();   // the wiring of the button
    // The selection changes at once, and only the positions take time to follow.
    EXPECT_EQ(tabs->currentTabIndex, 0);
    EXPECT_EQ(AudioPlayer::Instance()->effects.size(), sounds + 1);
    Wait(0.25);
    // Tab 0 is now the wide one, from -360 to -180 with its centre at -270. Tab 1 follows from
    // -180 at 135 wide, which puts its centre at -112.5.
    EXPECT_FLOAT_EQ(bg->GetLocalPosition().x, -270);
    EXPECT_FLOAT_EQ(bg->GetLocalPosition().y, -560);
    EXPECT_FLOAT_EQ(X(tabs->ndButtons[0]), -270) << "180 wide from −360";
    EXPECT_FLOAT_EQ(X(tabs->ndButtons[1]), -112.5f);
    EXPECT_FLOAT_EQ(tabs->ndButtons[0]->GetLocalScale().x, 1.3f);
    // With tab 0 selected, the pages run to the right from 0, so page 4 stands at 2880.
    for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(X(tabs->ndPages[i]), static_cast<float>(i) * 720);
}
