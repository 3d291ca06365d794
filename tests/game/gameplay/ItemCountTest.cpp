/*
 * Presses an item button on a running game scene and checks its badge, what each press spends, and
 * when it leads to the shop. SetUp replaces the shop with a fake that counts openings, and Add
 * then opens a level and builds the button, so Add must come before any use of counter. A press
 * goes from the button to the scene, and the result is read back from the player's record, the
 * scene's lines and the fake.
 */
#include "game/gameplay/ItemCount.h"

#include "game/frame/AudioPlayer.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/gameplay/GameMan.h"
#include "tests/game/SeamFakes.h"
#include "tests/game/gameplay/SceneFixture.h"

#include <optional>

namespace {

// An item button of its own on the running game scene.
class ItemCountTest : public SceneTest {
protected:
    // The fake goes in after the boot, which registers the real shop.
    void SetUp() override {
        SceneTest::SetUp();
        shop.emplace();
    }
    // The badge nodes are set before the frame runs, so the button has them when it first updates.
    // A failed ASSERT returns from this method only and leaves counter unset.
    void Add(int level, ItemType type) {
        ASSERT_NE(Open(level), nullptr);
        Node* button = Node::Create("BtnItem");
        counter = button->AddComponent<ItemCount>();
        counter->type = type;
        counter->ndAdd = Node::Create("Add", button);
        counter->ndCount = Node::Create("Count", button);
        counter->lblCount = counter->ndCount->AddComponent<Text>();
        App::RunFrames(1);
    }
    // "both" matches no expected text, so a badge showing the plus sign and the count together
    // fails whichever value a test asks for.
    std::string Shown() const {
        if (counter->ndAdd->ActiveSelf()) return counter->ndCount->ActiveSelf() ? "both" : "+";
        return counter->lblCount->text;
    }
    static int HintLines() { return static_cast<int>(Scene()->ndHintView->ChildCount()); }

    ItemCount* counter = nullptr;
    std::optional<FakeShopScreens> shop;
};

TEST_F(ItemCountTest, TheBadgeShowsTheCountOrThePlusSign) {
    Add(2, ItemType_HINT);
    EXPECT_EQ(Shown(), "1");   // a new player's hint
    // The limits are 99, the last count shown as it is, and 0, where the plus sign begins. The
    // order is mixed so that the badge must also come back from "+" to a number, as from 0 to 250.
    for (auto [count, shown] : {std::pair{100, "99+"}, std::pair{99, "99"}, std::pair{0, "+"}, std::pair{250, "99+"},
                                std::pair{-3, "+"}, std::pair{1, "1"}}) {
        PlayerMan::Instance()->SetItem(ItemType_HINT, count);   // "UpdateItem" refreshes it
        EXPECT_EQ(Shown(), shown) << count;
    }
    // The button is one of the listeners counted here, so once it is destroyed the number must
    // drop by exactly one.
    const int listeners = TTEventDispatcher::Instance()->ListenerCount("UpdateItem");
    Destroy(counter->node());
    App::RunFrames(1);
    PlayerMan::Instance()->AddItem(ItemType_HINT, 1);   // no listener is left behind
    EXPECT_EQ(TTEventDispatcher::Instance()->ListenerCount("UpdateItem"), listeners - 1);
}

TEST_F(ItemCountTest, UsingAHintUnlocksItForTheLevelAndAnEmptyOneOpensTheShop) {
    Add(2, ItemType_HINT);
    ASSERT_EQ(HintLines(), 0);
    const int sounds = AudioPlayer::Instance()->PlayedCount("button");
    counter->OnUseItemClicked();
    EXPECT_EQ(PlayerMan::Instance()->GetItemCount(ItemType_HINT), 0);
    EXPECT_TRUE(PlayerMan::Instance()->IsItemUse(ItemType_HINT, LevelListType_Normal, 2));
    EXPECT_EQ(HintLines(), static_cast<int>(Scene()->config.lineHints.size())) << "the scene shows the hint";
    EXPECT_EQ(Shown(), "+");
    EXPECT_EQ(shop->itemShops, 0);

    // The empty count decides before the unlock does: with 0 hints the shop opens even though this
    // level's hint is already unlocked.
    counter->OnUseItemClicked();   // already unlocked here, none left
    EXPECT_EQ(shop->itemShops, 1);
    PlayerMan::Instance()->SetItem(ItemType_HINT, 2);
    counter->OnUseItemClicked();   // unlocked already: nothing to do
    EXPECT_EQ(shop->itemShops, 1);
    EXPECT_EQ(PlayerMan::Instance()->GetItemCount(ItemType_HINT), 2);
    // Each of the three presses makes the sound, whether it spends a hint, opens the shop or does
    // nothing.
    EXPECT_EQ(AudioPlayer::Instance()->PlayedCount("button"), sounds + 3);
}

TEST_F(ItemCountTest, AStepBackIsSpentEachTimeAndNeedsALineToTakeBack) {
    Add(3, ItemType_STEP_BACK);
    EXPECT_EQ(Shown(), "3");
    counter->OnUseItemClicked();   // no line yet
    EXPECT_EQ(PlayerMan::Instance()->GetItemCount(ItemType_STEP_BACK), 3);
    EXPECT_EQ(shop->itemShops, 0);
    const std::vector<LineHint> solution = Scene()->config.lineHints;
    ASSERT_GE(solution.size(), 3u);
    DrawLine(solution[0]);
    DrawLine(solution[1]);
    ASSERT_EQ(Scene()->pipePairs.size(), 2u);
    for (int i = 0; i < 2; ++i) counter->OnUseItemClicked();
    EXPECT_TRUE(Scene()->pipePairs.empty()) << "each one took a line back";
    EXPECT_EQ(PlayerMan::Instance()->GetItemCount(ItemType_STEP_BACK), 1);
    // A step back is not recorded as unlocked for the level, which is why two presses spend two,
    // from 3 down to 1.
    EXPECT_FALSE(PlayerMan::Instance()->IsItemUse(ItemType_STEP_BACK, LevelListType_Normal, 3));
    counter->OnUseItemClicked();   // nothing to take back: kept, and no shop while one is left
    EXPECT_EQ(PlayerMan::Instance()->GetItemCount(ItemType_STEP_BACK), 1);
    EXPECT_EQ(shop->itemShops, 0);
    // There is still no line to take back, yet the shop opens, so the empty count is looked at
    // before the lines are.
    PlayerMan::Instance()->SetItem(ItemType_STEP_BACK, 0);
    counter->OnUseItemClicked();
    EXPECT_EQ(shop->itemShops, 1);
}

}  // namespace
