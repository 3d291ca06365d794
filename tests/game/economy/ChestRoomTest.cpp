// The chest room played through its chests and buttons.
#include "tests/game/economy/EconomyFixture.h"

#include "game/economy/BoxComponent.h"
#include "game/economy/BoxItemComponent.h"
#include "game/frame/DiamondsUpdate.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/frame/Utils.h"
#include "game/gameplay/GameMan.h"

namespace {
// A null reference counts as hidden, so a check that something isn't shown also passes when the
// node is missing.
bool Shown(const Ref<Node>& n) { return n && n->ActiveInHierarchy(); }
BoxItemComponent* Chest(BoxComponent* room, size_t i) { return room->cells.at(i)->GetComponent<BoxItemComponent>(); }
}  // namespace

// Each call to Open hands the room a callback that adds to closed, so the count tells both that a
// room has left and that it left only once.
class ChestRoomTest : public EconomyTest {
protected:
    BoxComponent* Open() {
        auto* room = BoxComponent::CreateAndPop([this] { ++closed; });
        // At 60 frames a second this is a quarter of a second. The pointer is returned unchecked,
        // so each test asserts it before use.
        App::RunFrames(15);   // past the pop-in
        return room;
    }
    static GameMan* Flow() { return GameMan::Instance(); }
    int closed = 0;
};

TEST_F(ChestRoomTest, NineClosedChestsThreeKeysAndTheTopPrize) {
    auto* room = Open();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->cells.size(), 9u);
    auto at = [&](size_t i) { return room->cells[i]->GetComponent<RectTransform>()->anchoredPosition; };
    // Three corners pin the layout: 0 is bottom left, 2 is the top of that same left column, and 8
    // is the top of the right one.
    EXPECT_EQ(at(0), (Vec2{-193, -192})) << "column by column, bottom up";
    EXPECT_EQ(at(2), (Vec2{-193, 192}));
    EXPECT_EQ(at(8), (Vec2{193, 192}));
    for (size_t i = 0; i < 9; ++i) EXPECT_FALSE(Chest(room, i)->opened);
    EXPECT_EQ(Flow()->currentKeyCount, 3);
    int keys = 0;
    for (auto& k : room->keyIcons) keys += Shown(k) ? 1 : 0;
    EXPECT_EQ(keys, 3);
    EXPECT_TRUE(Shown(room->ndOpenBoxTips));
    EXPECT_FALSE(Shown(room->ndClose)) << "no leaving with keys in hand";
    ASSERT_EQ(Flow()->boxConfigs.size(), 9u);
    // Entry 0 describes the top prize, not what chest 0 holds: the first chests opened give
    // diamonds, even when chest 0 is among them.
    const BoxConfig& top = Flow()->boxConfigs[0];
    ASSERT_TRUE(top.type == ItemType_SKIN || top.type == ItemType_EGG_SKIN);
    EXPECT_EQ(room->spTopReward->sprite, top.GetSprite());
}

TEST_F(ChestRoomTest, WithEverySkinOwnedTheTopPrizeIsAHint) {
    // The claims have to be in place before Open, because the test reads the prize list as it
    // stands once the room is up.
    for (int id = 1; id <= 12; ++id) Player()->SetClaimedSkin(id, ItemType_SKIN);
    for (int id = 1; id <= 9; ++id) Player()->SetClaimedSkin(id, ItemType_EGG_SKIN);
    auto* room = Open();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(Flow()->boxConfigs[0].type, ItemType_HINT);
    EXPECT_EQ(room->spTopReward->sprite, Utils::GetSpriteFrame("UI", "hint", false));
}

TEST_F(ChestRoomTest, TheFirstThreeChestsNeverHoldTheTopPrizeOrTheHint) {
    // Many rounds make it unlikely that a wrong placement passes by luck. Every round spends all
    // three keys, so it also relies on a newly opened room handing out three again.
    for (int run = 0; run < 25; ++run) {
        auto* room = Open();
        ASSERT_NE(room, nullptr);
        // Middle, first and last chest, out of index order: the rule follows the order of opening,
        // not the place of the chest.
        for (size_t i : {4u, 0u, 8u}) {
            Chest(room, i)->BoxClicked();
            ASSERT_TRUE(Chest(room, i)->data.has_value());
            EXPECT_EQ(Chest(room, i)->data->type, ItemType_DIAMOND) << "run " << run;
        }
        DialogManager::Instance()->CloseAll();
    }
}

TEST_F(ChestRoomTest, OutOfKeysAnAdvertGivesThreeMoreAndAfterNineChestsTheRoomIsDone) {
    auto* room = Open();
    ASSERT_NE(room, nullptr);
    const int hints = Player()->GetItemCount(ItemType_HINT);
    // The top prize may be of either skin kind, so both sets are added up; the sum grows by one
    // whichever it is.
    const int skins = static_cast<int>(Player()->player.allSkinMap->at(ItemType_SKIN).size() +
                                       Player()->player.allSkinMap->at(ItemType_EGG_SKIN).size());
    for (size_t i = 0; i < 3; ++i) Chest(room, i)->BoxClicked();
    Chest(room, 0)->BoxClicked();   // an opened chest ignores the tap
    // Four taps, three openings: the repeated tap on chest 0 isn't counted.
    EXPECT_EQ(Flow()->unlockBoxCount, 3);
    EXPECT_EQ(Flow()->currentKeyCount, 0);
    EXPECT_TRUE(Shown(room->ndWatchAds));
    EXPECT_TRUE(Shown(room->ndClose));
    EXPECT_FALSE(Shown(room->ndOpenBoxTips));
    EXPECT_TRUE(Shown(Chest(room, 5)->ndWatchAds)) << "closed chests show the advert mark";
    EXPECT_FALSE(Shown(Chest(room, 1)->ndWatchAds));

    AdvertReady(false);
    // With no keys left, a tap on a closed chest asks for an advert instead of opening it.
    Chest(room, 5)->BoxClicked();
    EXPECT_EQ(Flow()->currentKeyCount, 0) << "no advert, no keys";
    EXPECT_FALSE(Chest(room, 5)->opened);

    AdvertReady(true);
    Chest(room, 5)->BoxClicked();       // the chest's own advert
    room->WatchAdsClicked();            // ignored while that advert runs
    // One request in total, so neither the tap made while no advert was ready nor the second tap
    // during the advert reached the bridge.
    EXPECT_EQ(bridge->CallsOf("showRewardVideoAd").size(), 1u);
    PlayAdvert(false);
    Wait(0.6);
    EXPECT_EQ(Flow()->currentKeyCount, 3);
    // The name tells where the advert was started: a chest sends get_new_key_2, the room's button
    // get_new_key. LastParams gives only the latest event, so this is read before the next advert.
    EXPECT_EQ(LastParams("WatchRVSource"), R"({"name":"get_new_key_2","game":"Mirelo"})");
    EXPECT_FALSE(Chest(room, 5)->opened) << "the advert gives keys, it opens nothing";
    // Chest 5 is still closed here, so these three taps use up the new keys and leave the room
    // ready for its second advert.
    for (size_t i = 3; i < 6; ++i) Chest(room, i)->BoxClicked();

    room->WatchAdsClicked();
    PlayAdvert(false);
    Wait(0.6);
    EXPECT_EQ(LastParams("WatchRVSource"), R"({"name":"get_new_key","game":"Mirelo"})");
    for (size_t i = 6; i < 9; ++i) Chest(room, i)->BoxClicked();
    EXPECT_EQ(Flow()->unlockBoxCount, 9);
    EXPECT_TRUE(Shown(room->ndAllCompleted)) << "the all-opened button replaces the advert";
    EXPECT_FALSE(Shown(room->ndWatchAds));

    // Skins and items were the player's at once; the diamonds wait for the leaving.
    EXPECT_EQ(Player()->GetItemCount(ItemType_HINT), hints + 1);
    const int skinsNow = static_cast<int>(Player()->player.allSkinMap->at(ItemType_SKIN).size() +
                                          Player()->player.allSkinMap->at(ItemType_EGG_SKIN).size());
    EXPECT_EQ(skinsNow, skins + 1);
    // What the chests gave is only summed in giftDiamonds so far; the player's balance hasn't
    // moved.
    EXPECT_EQ(Player()->GetDiamonds(), 0);
    int found = 0;
    for (size_t i = 0; i < 9; ++i)
        if (Chest(room, i)->data->type == ItemType_DIAMOND) found += Chest(room, i)->data->count;
    EXPECT_EQ(Flow()->giftDiamonds, found);
    // Nine chests less the skin and the hint leave seven with diamonds. Two with at least 10 and
    // five with at least 1 give a floor of 25.
    EXPECT_GE(found, 2 * 10 + 5 * 1);

    room->AllCompletedClicked();
    room->CloseClicked();   // a second tap while the coins fly
    // 27 frames, just past the 0.4 s the first coin needs to land and well before the last one, so
    // the balance is already up while the room is still open.
    Wait(0.45);
    EXPECT_EQ(Player()->GetDiamonds(), found) << "added once, when the first coin lands";
    EXPECT_EQ(closed, 0);
    Wait(1.0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(TopDialog<BoxComponent>(), nullptr);
    // Read once more after the room has closed, to show that neither the later coins nor the
    // second tap added the diamonds again.
    EXPECT_EQ(Player()->GetDiamonds(), found);
}
