#include "game/gameplay/ItemCount.h"

#include "game/gameplay/GameMan.h"
#include "tests/game/player/PlayerFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class ItemCountTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        FlowHooks::playEffect = [this](const std::string& key) { effects.push_back(key); };
        FlowHooks::openItemShop = [this] { ++shopOpened; };
        FlowHooks::useItemOnScreen = [this](ItemType type) { applied.push_back(type); };
        Player();
        Node* button = Node::Create("BtnHint");
        counter = button->AddComponent<ItemCount>();
        counter->ndAdd = Node::Create("Add", button);
        counter->ndCount = Node::Create("Count", button);
        counter->lblCount = counter->ndCount->AddComponent<Text>();
        GameMan::Instance()->levelConfig = LevelConfig{2};
    }
    void TearDown() override {
        FlowHooks::playEffect = nullptr;
        FlowHooks::openItemShop = nullptr;
        FlowHooks::useItemOnScreen = nullptr;
        FlowHooks::canUseItem = nullptr;
        PlayerTest::TearDown();
    }
    std::string Shown() const {
        if (counter->ndAdd->ActiveSelf()) return counter->ndCount->ActiveSelf() ? "both" : "+";
        return counter->lblCount->text;
    }

    ItemCount* counter = nullptr;
    std::vector<std::string> effects;
    std::vector<ItemType> applied;
    int shopOpened = 0;
};

TEST_F(ItemCountTest, TheBadgeShowsTheCountOrThePlusSign) {
    App::RunFrames(1);
    EXPECT_EQ(Shown(), "1");   // a new player's hint
    for (auto [count, shown] : {std::pair{100, "99+"}, std::pair{99, "99"}, std::pair{0, "+"}, std::pair{250, "99+"},
                                std::pair{-3, "+"}, std::pair{1, "1"}}) {
        PlayerMan::Instance()->SetItem(ItemType_HINT, count);   // "UpdateItem" refreshes it
        EXPECT_EQ(Shown(), shown) << count;
    }
    Destroy(counter->node());
    App::RunFrames(1);
    PlayerMan::Instance()->AddItem(ItemType_HINT, 1);   // no listener is left behind
    EXPECT_EQ(TTEventDispatcher::Instance()->ListenerCount("UpdateItem"), 0);
}

TEST_F(ItemCountTest, UsingAHintUnlocksItForTheLevelAndAnEmptyOneOpensTheShop) {
    App::RunFrames(1);
    counter->OnUseItemClicked();
    EXPECT_EQ(PlayerMan::Instance()->GetItemCount(ItemType_HINT), 0);
    EXPECT_TRUE(PlayerMan::Instance()->IsItemUse(ItemType_HINT, LevelListType_Normal, 2));
    EXPECT_THAT(applied, ElementsAre(ItemType_HINT));
    EXPECT_EQ(Shown(), "+");
    EXPECT_EQ(shopOpened, 0);

    counter->OnUseItemClicked();   // already unlocked here, none left
    EXPECT_EQ(shopOpened, 1);
    PlayerMan::Instance()->SetItem(ItemType_HINT, 2);
    counter->OnUseItemClicked();   // unlocked already: nothing to do
    EXPECT_EQ(shopOpened, 1);
    EXPECT_EQ(PlayerMan::Instance()->GetItemCount(ItemType_HINT), 2);
    EXPECT_EQ(effects.size(), 3u);
}

TEST_F(ItemCountTest, AStepBackIsSpentEachTimeAndNeedsALineToTakeBack) {
    counter->type = ItemType_STEP_BACK;
    bool lineToTakeBack = false;
    FlowHooks::canUseItem = [&](ItemType) { return lineToTakeBack; };
    App::RunFrames(1);
    EXPECT_EQ(Shown(), "3");
    counter->OnUseItemClicked();
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(shopOpened, 0);
    lineToTakeBack = true;
    for (int i = 0; i < 3; ++i) counter->OnUseItemClicked();
    EXPECT_EQ(applied.size(), 3u);
    EXPECT_FALSE(PlayerMan::Instance()->IsItemUse(ItemType_STEP_BACK, LevelListType_Normal, 2));
    counter->OnUseItemClicked();
    EXPECT_EQ(shopOpened, 1);
}

}  // namespace
