// The skin dialog and the two skin offers played through their buttons.
#include "tests/game/economy/EconomyFixture.h"

#include "engine/render/ScrollRect.h"
#include "game/frame/PageView.h"
#include "game/economy/MireloFreeSkinComponent.h"
#include "game/economy/MireloPurchaseSkinComponent.h"
#include "game/economy/MireloShopComponent.h"
#include "game/economy/MireloSkinComponent.h"
#include "game/economy/MireloSkinItemComponent.h"
#include "game/economy/MireloSkinPageComponent.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/frame/Utils.h"
#include "game/gameplay/GameMan.h"

#include <gmock/gmock.h>

namespace {
bool Shown(const Ref<Node>& n) { return n && n->ActiveInHierarchy(); }

// Cells come in walk order, and on the first page index i holds skin i + 1: index 2 is skin 3 and
// index 5 is skin 6. The tests below pick cells by this rule. A null page gives an empty list.
std::vector<MireloSkinItemComponent*> CellsOf(const Ref<Node>& page) {
    std::vector<MireloSkinItemComponent*> out;
    if (page)
        page->Walk([&](Node* n) {
            if (auto* c = n->GetComponent<MireloSkinItemComponent>()) out.push_back(c);
            return true;
        });
    return out;
}
}  // namespace

// Puts a scripted random source into GameMan for the length of each test, so that a test can
// decide which skin a draw picks.
class SkinScreensTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        GameMan::Instance()->random = random.Source();
    }
    void TearDown() override {
        // GameMan is shared and outlives the fixture, while the scripted source belongs to it; the
        // default goes back in before the fixture is destroyed.
        GameMan::Instance()->random = Constant::DefaultRandom();
        EconomyTest::TearDown();
    }
    MireloSkinComponent* Open(ItemType type) {
        auto* dlg = MireloSkinComponent::CreateAndPop(type);
        App::RunFrames(1);
        return dlg;
    }
    // AddDiamonds takes a change, so going from 300 to 299 adds -1.
    void SetBalance(int diamonds) { Player()->AddDiamonds(diamonds - Player()->GetDiamonds()); }
    ScriptedRandom random;
};

TEST_F(SkinScreensTest, BothKindsArePagedNineToAPageAndShowTheirOwnPictures) {
    auto* dlg = Open(ItemType_SKIN);
    ASSERT_NE(dlg, nullptr);
    // Twelve skins at nine to a page make 9 + 3, hence two pages; nine fit exactly on one, with no
    // empty page after it.
    ASSERT_EQ(dlg->skinPageViews.size(), 2u) << "12 animals";
    ASSERT_EQ(dlg->eggSkinPageViews.size(), 1u) << "9 bathrooms";
    auto first = CellsOf(dlg->skinPageViews[0]);
    auto second = CellsOf(dlg->skinPageViews[1]);
    ASSERT_EQ(first.size(), 9u);
    ASSERT_EQ(second.size(), 3u);
    auto at = [](Component* c) { return c->node()->GetComponent<RectTransform>()->anchoredPosition; };
    EXPECT_EQ(at(first[0]), (Vec2{-200, 240}));
    // The first and the ninth cell are opposite corners of the three-by-three grid, which fixes
    // its extent.
    EXPECT_EQ(at(first[8]), (Vec2{200, -240}));
    EXPECT_EQ(at(second[0]), (Vec2{-200, 240})) << "a short page starts top left";
    for (auto* cell : first) EXPECT_EQ(cell->spSkin->sprite, Utils::GetSpriteFrame("SkinsUI", cell->skinConfig->image, false));
    auto eggs = CellsOf(dlg->eggSkinPageViews[0]);
    ASSERT_EQ(eggs.size(), 9u);
    EXPECT_EQ(eggs[3]->spSkin->sprite, Utils::GetSpriteFrame("SkinsUI", "toilet_4", false));
    EXPECT_EQ(eggs[3]->itemType, ItemType_EGG_SKIN);

    // The first skin of each kind is everyone's and in use; the rest are locked.
    EXPECT_TRUE(Shown(first[0]->spSelect->node()));
    EXPECT_EQ(first[0]->spSkin->color, MireloSkinItemComponent::OwnedColor);
    EXPECT_FALSE(Shown(first[1]->spSelect->node()));
    EXPECT_EQ(first[1]->spSkin->color, MireloSkinItemComponent::LockedColor);

    EXPECT_TRUE(Shown(dlg->birdView));
    EXPECT_FALSE(Shown(dlg->eggView));
    dlg->EggTabClicked();
    EXPECT_TRUE(Shown(dlg->eggView));
    EXPECT_TRUE(Shown(dlg->btnEggOn));
    EXPECT_TRUE(Shown(dlg->btnBirdOff));
}

TEST_F(SkinScreensTest, AnOwnedSkinIsWornWithAPressAndALockedOneDoesNothing) {
    // Claiming a skin does not put it on: skin 1 is still the current one until the cell of skin 3
    // is pressed.
    Player()->SetClaimedSkin(3, ItemType_SKIN);
    auto* dlg = Open(ItemType_SKIN);
    ASSERT_NE(dlg, nullptr);
    auto cells = CellsOf(dlg->skinPageViews[0]);
    // Empties the record of sent events, so that the check below sees only what the two presses
    // send.
    TTEventDispatcher::Instance()->TakeDispatchedSinceLastDump();

    cells[1]->SkinClicked();   // locked
    EXPECT_EQ(Player()->GetCurrentSkinId(ItemType_SKIN), 1);
    cells[0]->SkinClicked();   // already in use
    EXPECT_TRUE(TTEventDispatcher::Instance()->TakeDispatchedSinceLastDump().empty()) << "nothing changes, nothing is sent";

    cells[2]->SkinClicked();
    EXPECT_EQ(Player()->GetCurrentSkinId(ItemType_SKIN), 3);
    EXPECT_TRUE(Shown(cells[2]->spSelect->node())) << "every cell follows UpdateSkin";
    EXPECT_FALSE(Shown(cells[0]->spSelect->node()));
}

TEST_F(SkinScreensTest, ARandomUnlockFlashesThreeSecondsAndTakesTheDiamondsOnlyWhenTheRewardIsDismissed) {
    SetBalance(300);
    auto* dlg = Open(ItemType_SKIN);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(Shown(dlg->ndRandomUnlockNormal));
    EXPECT_EQ(Label(dlg->lbGetSkinDiamonds), "300");
    random.answers = {4};   // the fifth of the eight locked skins of page 1: skin 6
    // The count of played sounds runs on through the test, so the flashes are measured as a
    // difference from here.
    const int clicks = Played("scatter_1");
    dlg->DiamondGetSkinClicked();
    EXPECT_TRUE(dlg->isRandoming);
    EXPECT_FALSE(dlg->btnRandomUnlock->IsInteractable());
    EXPECT_FALSE(dlg->pageView->node()->GetComponent<ScrollRect>()->horizontal) << "no paging while it runs";
    // A draw in progress must hold the dialog open, since the reward and the unlock at its end
    // still have to reach it.
    dlg->CloseClicked();
    ASSERT_EQ(TopDialog<MireloSkinComponent>(), dlg) << "no closing while it runs";
    dlg->DiamondGetSkinClicked();   // a second press changes nothing

    Wait(2.9);
    // The two waits close in on the end of the draw: nothing at 2.9 s, the reward there by 3.3 s.
    EXPECT_EQ(TopDialog<GetItemComponent>(), nullptr);
    Wait(0.4);
    auto* reward = TopDialog<GetItemComponent>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(Label(reward->itemCount), "+1");
    EXPECT_EQ(reward->itemImage->sprite, Utils::GetSpriteFrame("SkinsUI", "skin_6", false));
    // 3 s / 0.1 s = 30 flashes. A second draw started by the extra press would add its own and
    // break the count.
    EXPECT_EQ(Played("scatter_1") - clicks, 30) << "a flash every 0.1 s for 3 s";
    EXPECT_EQ(Player()->GetDiamonds(), 300) << "nothing taken before the reward is dismissed";
    EXPECT_FALSE(Player()->HasSkin(6, ItemType_SKIN));

    // Payment, ownership and wearing all happen on this press, and the dialog leaves its drawing
    // state with it, so the unlock button works again.
    reward->OkClicked();
    EXPECT_EQ(Player()->GetDiamonds(), 0);
    EXPECT_TRUE(Player()->HasSkin(6, ItemType_SKIN));
    EXPECT_EQ(Player()->GetCurrentSkinId(ItemType_SKIN), 6);
    EXPECT_FALSE(dlg->isRandoming);
    EXPECT_TRUE(dlg->btnRandomUnlock->IsInteractable());
    EXPECT_TRUE(Shown(CellsOf(dlg->skinPageViews[0])[5]->spSelect->node()));
}

TEST_F(SkinScreensTest, AShortBalanceOpensTheShopAndAFullPageDrawsNothing) {
    // One diamond short of the price of 300: the press must lead to the shop without starting a
    // draw.
    SetBalance(299);
    auto* dlg = Open(ItemType_SKIN);
    ASSERT_NE(dlg, nullptr);
    dlg->DiamondGetSkinClicked();
    auto* shop = TopDialog<MireloShopComponent>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->currentType, ShopType_Diamonds);
    EXPECT_FALSE(dlg->isRandoming);
    shop->CloseClicked();

    // Every bathroom owned: the all-unlocked face, the free diamonds call, and a press does nothing.
    SetBalance(1000);
    // Only the bathrooms are claimed. Animals stay locked, so the two tabs of the same dialog need
    // different faces, and switching tabs has to work them out again.
    for (int id = 1; id <= 9; ++id) Player()->SetClaimedSkin(id, ItemType_EGG_SKIN);
    dlg->EggTabClicked();
    EXPECT_TRUE(Shown(dlg->ndRandomUnlockAllUnlocked));
    EXPECT_FALSE(Shown(dlg->ndRandomUnlockNormal));
    // Only one of the two pulses runs at a time: the free diamonds call while the page has nothing
    // left to draw, the unlock once a draw is possible and affordable.
    EXPECT_TRUE(dlg->freeDiamondSequence.IsActive());
    EXPECT_FALSE(dlg->randomSequence.IsActive());
    dlg->DiamondGetSkinClicked();
    // Longer than the 3 s of a draw, so one started by mistake would have brought up its reward by
    // now.
    Wait(4);
    EXPECT_FALSE(dlg->isRandoming);
    EXPECT_EQ(TopDialog<MireloSkinComponent>(), dlg);
    EXPECT_EQ(Player()->GetDiamonds(), 1000);

    dlg->BirdTabClicked();
    EXPECT_TRUE(Shown(dlg->ndRandomUnlockNormal));
    EXPECT_TRUE(dlg->randomSequence.IsActive()) << "enough diamonds and a skin to draw: the unlock pulses";
}

TEST_F(SkinScreensTest, TheFreeDiamondsButtonGivesFiftyForAWatchedAdvert) {
    auto* dlg = Open(ItemType_SKIN);
    ASSERT_NE(dlg, nullptr);
    AdvertReady(true);
    dlg->WatchAdsGetDiamondsClicked();
    PlayAdvert(false);
    Wait(0.6);
    auto* reward = TopDialog<GetItemComponent>();
    ASSERT_NE(reward, nullptr);
    // Leaves through the close button instead of OK, and the diamonds must arrive all the same.
    // The 50 checked next is the whole balance, so it counts on a start from zero.
    reward->CloseClicked();
    EXPECT_EQ(Player()->GetDiamonds(), 50);
    EXPECT_EQ(LastParams("WatchRVSource"), R"({"name":"skin_store","game":"Mirelo"})");
}

// ---- reached from the screens, and seen on the board

#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/Bathtub.h"
#include "game/gameplay/SheepAnim.h"
#include "game/player/AppsMan.h"

TEST_F(SkinScreensTest, TheSkinButtonsOfTheStartAndGameScreensOpenTheDialogAndAWornSkinShowsOnTheBoard) {
    AppsMan::Instance()->SelectApp(AppName_Mirelo);
    ASSERT_TRUE(SceneManager::LoadSceneNow("StartScene"));
    Replay(R"({"frames": 2}
{"press": "StartScene.SkinClicked"}
{"frames": 1})");
    auto* fromStart = TopDialog<MireloSkinComponent>();
    ASSERT_NE(fromStart, nullptr);
    EXPECT_EQ(fromStart->currentType, ItemType_SKIN);

    // Both skins are claimed before the dialog opens because a press on a locked cell does
    // nothing, and the board would keep its first pictures.
    Player()->SetClaimedSkin(3, ItemType_SKIN);
    Player()->SetClaimedSkin(4, ItemType_EGG_SKIN);
    // The level is requested before the scene is loaded, so that the game screen has a level to
    // put on the board.
    GameMan::Instance()->RequestLevel(1);
    ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene"));
    Replay(R"({"frames": 3}
{"press": "MireloGameScene.SkinClicked"}
{"frames": 1})");
    auto* dlg = TopDialog<MireloSkinComponent>();
    ASSERT_NE(dlg, nullptr);
    Node* board = Node::FindByName("GameView");
    ASSERT_NE(board, nullptr);
    Bathtub* tub = nullptr;
    SheepAnim* animal = nullptr;
    // Returning true lets the walk cover the whole board, while the two null checks keep the first
    // tub and the first animal it meets.
    board->Walk([&](Node* n) {
        if (!tub) tub = n->GetComponent<Bathtub>();
        if (!animal) animal = n->GetComponent<SheepAnim>();
        return true;
    });
    ASSERT_NE(tub, nullptr);
    ASSERT_NE(animal, nullptr);

    // Index 2 is animal 3 and index 3 is bathroom 4, the numbers looked for in the sprite names
    // below. The underscore after the number keeps 3 from matching a name with 31.
    CellsOf(dlg->skinPageViews[0])[2]->SkinClicked();
    dlg->EggTabClicked();
    CellsOf(dlg->eggSkinPageViews[0])[3]->SkinClicked();
    App::RunFrames(2);
    EXPECT_NE(tub->sprite->sprite->name.find("bathtub_4_"), std::string::npos) << tub->sprite->sprite->name;
    EXPECT_NE(animal->image->sprite->name.find("dirtyanimal_3_"), std::string::npos) << animal->image->sprite->name;
}
