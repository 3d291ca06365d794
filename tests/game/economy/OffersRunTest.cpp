// A new player's first eight levels, won at the frontier through the real game: every offer of the
// success dialog's chain reaches the player. Level 6 offers a free skin (tried for an advert), the
// next win offers to keep it, level 8 opens the chest room, whose diamonds arrive on leaving.
#include "tests/game/gameplay/SceneFixture.h"

#include "game/economy/BoxComponent.h"
#include "game/economy/BoxItemComponent.h"
#include "game/economy/GetItemComponent.h"
#include "game/economy/MireloFreeSkinComponent.h"
#include "game/economy/MireloPurchaseSkinComponent.h"
#include "game/screens/MireloSuccessComponent.h"

#include <gmock/gmock.h>

namespace {
using ::testing::ElementsAre;

class OffersRunTest : public SceneTest {
protected:
    template <class T>
    static T* Top() {
        Node* top = DialogManager::Instance()->TopDialog();
        return top ? top->GetComponent<T>() : nullptr;
    }
    // Solves the level on screen and collects its reward; the chain that follows is the test's.
    void WinAndCollect() {
        if (Dialogs() == std::vector<std::string>{"RateView"}) Replay(R"({"press": "MireloRateComponent.CloseClicked"})");
        Solve();
        RunUntil([] { return Top<MireloSuccessComponent>() != nullptr; });
        ASSERT_NE(Top<MireloSuccessComponent>(), nullptr) << "level " << Flow()->CurrentLevel();
        Replay(R"({"wait": 0.5}
{"press": "MireloSuccessComponent.OnNextClicked"}
{"wait": 1.5})");
    }
    void AdvertReady() { Bridge()->SetAnswer("isRewardVideoReady", 1); }
    static std::string Label(const Ref<Text>& t) { return t ? t->text : "<none>"; }
};

TEST_F(OffersRunTest, TheFirstEightLevelsOfferATrialSkinItsPurchaseAndTheChestRoom) {
    ASSERT_NE(Open(1), nullptr);
    for (int level = 1; level <= 5; ++level) {
        WinAndCollect();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(Dialogs().empty() || Dialogs() == std::vector<std::string>{"RateView"}) << "no offer after level " << level;
    }

    // Level 6: a skin on trial for an advert.
    WinAndCollect();
    auto* offer = Top<MireloFreeSkinComponent>();
    ASSERT_NE(offer, nullptr) << "the free-skin offer after level 6";
    const SkinConfig trial = offer->skinConfig;
    const auto kind = static_cast<ItemType>(trial.itemType);
    EXPECT_EQ(Label(offer->lblFreeSkin), "Try New Skin!");
    AdvertReady();
    Replay(R"({"press": "MireloFreeSkinComponent.OnClaimClicked"})");
    WatchRewardedVideo();
    auto* tried = Top<GetItemComponent>();
    ASSERT_NE(tried, nullptr);
    EXPECT_EQ(Label(tried->itemCount), "Try Skin");
    EXPECT_EQ(Record()->GetTrySkinId(kind), trial.id);
    EXPECT_EQ(Record()->GetCurrentSkinId(kind), trial.id) << "worn on trial";
    EXPECT_FALSE(Record()->HasSkin(trial.id, kind));
    Replay(R"({"press": "GetItemComponent.OkClicked"}
{"wait": 1})");
    ASSERT_EQ(Scene()->config.id, 7) << "the chain goes on to the next level";

    // Level 7: the trial ends with the offer to keep it; declined, the first skin comes back.
    WinAndCollect();
    auto* keep = Top<MireloPurchaseSkinComponent>();
    ASSERT_NE(keep, nullptr) << "the keep-the-skin offer after the trial";
    EXPECT_EQ(keep->skinConfigId, trial.id);
    EXPECT_EQ(Label(keep->lblPrice), "300");
    Replay(R"({"press": "MireloPurchaseSkinComponent.CloseClicked"}
{"wait": 1})");
    EXPECT_EQ(Record()->GetTrySkinId(kind), 0);
    EXPECT_EQ(Record()->GetCurrentSkinId(kind), 1);
    ASSERT_EQ(Scene()->config.id, 8);

    // Level 8: the chest room. Three keys open three chests; out of keys, the player leaves.
    WinAndCollect();
    auto* room = Top<BoxComponent>();
    ASSERT_NE(room, nullptr) << "the chest room after level 8";
    ASSERT_EQ(room->cells.size(), 9u);
    const int before = Record()->GetDiamonds();
    for (int i = 0; i < 3; ++i) Replay(R"({"press": "BoxItemComponent.BoxClicked", "index": )" + std::to_string(i * 4) + "}");
    const int found = Flow()->giftDiamonds;
    EXPECT_GT(found, 0) << "the first three chests hold diamonds";
    EXPECT_EQ(Record()->GetDiamonds(), before) << "the diamonds wait for the leaving";
    EXPECT_TRUE(Shown(room->ndWatchAds));
    Replay(R"({"press": "BoxComponent.CloseClicked"}
{"wait": 0.5})");
    EXPECT_EQ(Record()->GetDiamonds(), before + found) << "added when the first coin lands";
    Replay(R"({"wait": 1.5})");
    EXPECT_EQ(Top<BoxComponent>(), nullptr);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Scene()->config.id, 9);
}

}  // namespace
