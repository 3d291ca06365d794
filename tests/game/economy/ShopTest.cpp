// The shop dialog played through its buttons: the diamond counter opens it, the tabs keep their
// pages, packs are collected for adverts, items are bought with diamonds or collected for adverts.
#include "tests/game/economy/EconomyFixture.h"

#include "engine/resources/Resources.h"
#include "game/economy/DiamondsComponent.h"
#include "game/economy/MireloShopComponent.h"
#include "game/economy/MireloShopItemComponent.h"
#include "game/economy/MireloShopPageComponent.h"
#include "game/economy/MireloShopPropItemComponent.h"
#include "game/frame/Utils.h"
#include "game/player/AppsMan.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
// Looks at the parents as well: a node switched on inside a hidden tab does not count as shown,
// and neither does a null Ref.
bool Shown(const Ref<Node>& n) { return n && n->ActiveInHierarchy(); }

// The cells of one tab's page, in order.
template <class Cell>
std::vector<Cell*> CellsOf(const Ref<Node>& content) {
    // The walk also reaches cells on a hidden page, and returning true keeps it going to the end.
    // A null content gives an empty list.
    std::vector<Cell*> out;
    if (content)
        content->Walk([&](Node* n) {
            if (auto* c = n->GetComponent<Cell>()) out.push_back(c);
            return true;
        });
    return out;
}

Vec2 At(Component* c) { return c->node()->GetComponent<RectTransform>()->anchoredPosition; }

// Empty entries in the stack are skipped. Counting by name tells one shop from two, which a look
// at the top dialog alone could not.
int DialogsOf(const char* name) {
    int n = 0;
    for (auto& d : DialogManager::Instance()->dialogStack)
        if (d && d->name == name) ++n;
    return n;
}
}  // namespace

class ShopTest : public EconomyTest {
protected:
    MireloShopComponent* Open(ShopType type) {
        auto* shop = MireloShopComponent::CreateAndPop(type);
        App::RunFrames(1);
        return shop;
    }
    MireloShopPropItemComponent* ItemCell(MireloShopComponent* shop, int index) {
        auto cells = CellsOf<MireloShopPropItemComponent>(shop->itemPageContent);
        // An index past the last cell gives nullptr, which the callers here do not expect: they
        // use 1 and 3 of a page of six.
        return index < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(index)] : nullptr;
    }
    // The reward dialog on top, dismissed; its line.
    std::string DismissReward() {
        auto* reward = TopDialog<GetItemComponent>();
        if (!reward) return "<no reward dialog>";
        // The text is copied before the press, because the press dismisses the dialog that holds
        // the label.
        std::string line = Label(reward->itemCount);
        reward->OkClicked();
        return line;
    }
};

TEST_F(ShopTest, TappingTheDiamondCounterOpensTheShop) {
    AppsMan::Instance()->SelectApp(AppName_Mirelo);
    ASSERT_TRUE(SceneManager::LoadSceneNow("StartScene"));
    Replay(R"({"frames": 2}
{"press": "DiamondsComponent.OnDiamondsClicked"}
{"frames": 1})");
    ASSERT_FALSE(DialogManager::Instance()->dialogStack.empty());
    EXPECT_EQ(DialogManager::Instance()->TopDialog()->name, "ShopView");
    auto* shop = TopDialog<MireloShopComponent>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->currentType, ShopType_Diamonds);
    EXPECT_TRUE(Shown(shop->diamondsView));
    EXPECT_FALSE(Shown(shop->itemView));
}

TEST_F(ShopTest, EachTabShowsItsListInFileOrderOnAThreeByThreeGrid) {
    // A pack with a price is not offered in this game: only the advert packs show.
    ConfigMan::Instance()->storeConfigList.push_back({9, StoreType_Diamonds, 500, 99, "diamond_pack_4", false, "paid"});
    // Opened after the priced pack joined the list, so the four packs found below show that it was
    // left out.
    auto* shop = Open(ShopType_Item);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(Shown(shop->itemView));
    EXPECT_TRUE(Shown(shop->btnItemOn));
    EXPECT_TRUE(Shown(shop->btnDiamondsOff));

    // The item tab is open, yet the diamonds page already has its cells: both pages are built
    // whichever tab is asked for.
    auto packs = CellsOf<MireloShopItemComponent>(shop->diamondsPageContent);
    ASSERT_EQ(packs.size(), 4u);
    std::vector<std::string> counts;
    // ActiveSelf ignores the parents, which matters here: the diamonds page is hidden, so Shown
    // would be false for each badge. The star marks the popular pack, as in "+40*".
    for (auto* p : packs) counts.push_back(Label(p->lblCount) + (p->ndPopular->ActiveSelf() ? "*" : ""));
    EXPECT_THAT(counts, ElementsAre("+20", "+30", "+40*", "+50"));
    EXPECT_EQ(At(packs[0]), (Vec2{-200, 236}));
    // Index 3 is the first cell of the second row: x is back at -200 and y is one step of 236
    // lower, at 0.
    EXPECT_EQ(At(packs[3]), (Vec2{-200, 0}));
    EXPECT_EQ(packs[2]->spItem->sprite, Utils::GetSpriteFrame("UI", "diamond_pack_3", false));

    auto items = CellsOf<MireloShopPropItemComponent>(shop->itemPageContent);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_TRUE(Shown(items[0]->ndWatchAds));
    EXPECT_FALSE(Shown(items[0]->ndPurchase));
    EXPECT_FALSE(Shown(items[1]->ndWatchAds));
    EXPECT_EQ(Label(items[1]->lblPrice), "60");
    EXPECT_EQ(Label(items[5]->lblCount), "+10");
    // Index 5 is row 1, column 2, counted from zero, so it sits at the right edge of the middle
    // row.
    EXPECT_EQ(At(items[5]), (Vec2{200, 0}));

    // Switching tabs keeps both pages as built.
    shop->DiamondsTabClicked();
    EXPECT_TRUE(Shown(shop->diamondsView));
    EXPECT_FALSE(Shown(shop->itemView));
    shop->ItemTabClicked();
    // Compares pointers, not contents, so cells rebuilt with the same data would fail here.
    EXPECT_EQ(CellsOf<MireloShopPropItemComponent>(shop->itemPageContent), items);
}

TEST_F(ShopTest, AListLongerThanNineShowsTheFirstNine) {
    auto& list = ConfigMan::Instance()->itemStoreConfigs;
    while (list.size() < 11) list.push_back({static_cast<int>(list.size()) + 1, StoreType_Hint, 1, 5, "hint", false, "x"});
    auto* shop = Open(ShopType_Item);
    ASSERT_NE(shop, nullptr);
    auto items = CellsOf<MireloShopPropItemComponent>(shop->itemPageContent);
    ASSERT_EQ(items.size(), 9u);
    // Index 8 is the last place of the grid: row 2, column 2, so y = 236 - 2 * 236 = -236.
    EXPECT_EQ(At(items[8]), (Vec2{200, -236}));
}

// The balances stand around the price of 60: 59 is refused, 60 is just enough and leaves 0, 500
// leaves 440.
struct BuyCase {
    const char* name;
    int balance;
    bool bought;
};
class ShopPurchase : public ShopTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ShopPurchase, AnItemForDiamondsIsPaidAndGrantedTogetherOrOpensTheDiamondsTab) {
    const BuyCase c = GetParam();
    // AddDiamonds takes a change, not a total, so the difference to the present balance brings it
    // to exactly c.balance.
    Player()->AddDiamonds(c.balance - Player()->GetDiamonds());
    const int hints = Player()->GetItemCount(ItemType_HINT);
    auto* shop = Open(ShopType_Item);
    ASSERT_NE(shop, nullptr);
    ItemCell(shop, 1)->PurchaseClicked();   // 3 hints for 60

    if (c.bought) {
        EXPECT_EQ(Player()->GetDiamonds(), c.balance - 60);
        EXPECT_EQ(Player()->GetItemCount(ItemType_HINT), hints + 3) << "granted with the payment";
        // The count is checked on both sides of the dismissal: for diamonds the goods come with
        // the payment and the dialog only reports them, unlike the advert entries, whose goods
        // wait for the press.
        EXPECT_EQ(DismissReward(), "+3");
        EXPECT_EQ(Player()->GetItemCount(ItemType_HINT), hints + 3) << "the dialog grants nothing more";
        EXPECT_EQ(DialogsOf("ShopView"), 1);
    } else {
        // A refused purchase must leave both balance and hints as they were; its only effect is
        // the second shop, on its diamonds tab.
        EXPECT_EQ(Player()->GetDiamonds(), c.balance);
        EXPECT_EQ(Player()->GetItemCount(ItemType_HINT), hints);
        ASSERT_EQ(DialogsOf("ShopView"), 2) << "a second shop opens over the first";
        auto* second = TopDialog<MireloShopComponent>();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->currentType, ShopType_Diamonds);
    }
}
INSTANTIATE_TEST_SUITE_P(Balance, ShopPurchase,
                         ::testing::Values(BuyCase{"OneShort", 59, false}, BuyCase{"Exact", 60, true},
                                           BuyCase{"Plenty", 500, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, AdvertEntriesGrantOnlyForAWatchedAdvertAndOnlyWhenTheRewardIsDismissed) {
    auto* shop = Open(ShopType_Diamonds);
    ASSERT_NE(shop, nullptr);
    auto packs = CellsOf<MireloShopItemComponent>(shop->diamondsPageContent);
    ASSERT_EQ(packs.size(), 4u);
    const int diamonds = Player()->GetDiamonds();

    // With no advert ready, the press must neither grant anything nor put a reward dialog over the
    // shop.
    AdvertReady(false);
    packs[1]->PurchaseClicked();
    Wait(1);
    EXPECT_EQ(Player()->GetDiamonds(), diamonds);
    EXPECT_EQ(TopDialog<MireloShopComponent>(), shop);

    AdvertReady(true);
    packs[1]->PurchaseClicked();
    PlayAdvert(/*skipped=*/true);
    Wait(0.6);
    // The reward dialog would be on top by now, so finding the same shop there shows that none was
    // opened.
    EXPECT_EQ(TopDialog<MireloShopComponent>(), shop) << "a skipped advert gives nothing";

    packs[1]->PurchaseClicked();
    PlayAdvert(false);
    Wait(0.6);
    // The advert has been watched in full, but the balance moves only after the reward dialog is
    // dismissed below.
    EXPECT_EQ(Player()->GetDiamonds(), diamonds);
    EXPECT_EQ(DismissReward(), "+30");
    EXPECT_EQ(Player()->GetDiamonds(), diamonds + 30);
    EXPECT_EQ(LastParams("WatchRVSource"), R"({"name":"store_diamonds","game":"Mirelo"})");

    // The free step-back, its advert watched after the shop was closed, still arrives.
    const int steps = Player()->GetItemCount(ItemType_STEP_BACK);
    shop->ItemTabClicked();
    ItemCell(shop, 3)->PurchaseClicked();
    // Closing before the advert ends means the reward may not depend on the shop or its cell still
    // being there.
    shop->CloseClicked();
    PlayAdvert(false);
    Wait(0.6);
    EXPECT_EQ(DismissReward(), "+1");
    EXPECT_EQ(Player()->GetItemCount(ItemType_STEP_BACK), steps + 1);
    EXPECT_EQ(LastParams("WatchRVSource"), R"({"name":"store_step_back","game":"Mirelo"})");
}
