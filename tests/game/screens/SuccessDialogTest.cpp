// The success dialog: the level reward and its flight, the advert multiplier and advert diamonds,
// and the follow-up chain (tried skin, free skin every sixth level, chest room every eighth).
#include "game/economy/CoinsManager.h"
#include "game/economy/DiamondsComponent.h"
#include "game/frame/NumberAnimation.h"
#include "game/economy/GetItemComponent.h"
#include "game/economy/LuckySpinComponent.h"
#include "game/online/LevelMan.h"
#include "game/screens/MireloSuccessComponent.h"
#include "tests/game/screens/ScreensFixture.h"

#include <deque>
#include <optional>
#include <vector>

namespace {

// Each test pops one or more dialogs through this fixture, presses a button and moves time on with
// Wait. The counters show which callback ran and how often, and Draws takes the chance out of the
// advert rewards.
class SuccessTest : public ScreensTest {
protected:
    void TearDown() override {
        // This hook is static, so it would outlast the test that set it. Clearing it here keeps
        // the fixed spin of Draws out of later tests.
        LuckySpinComponent::random = nullptr;
        ScreensTest::TearDown();
    }
    // Pops the dialog for a won level; the callbacks are counted.
    MireloSuccessComponent* Pop(int levelId, bool reward) {
        // The callbacks capture the fixture, so it has to outlive the dialog. The next callback
        // also notes whether a dialog is still open at that moment, which a check made after the
        // chain could no longer tell.
        return MireloSuccessComponent::CreateAndPop(
            levelId, false, reward, 0, [this] { ++nexts; nextWhileOpen = HasDialog(); }, [this] { ++retries; });
    }
    // Makes the game's draws answer these numbers in turn (then the lowest allowed).
    void Draws(std::deque<int> answers) {
        draws = std::move(answers);
        // The upper bound is ignored and a scripted answer is not checked against the range, so a
        // test has to list values that fit the draws in the order the game makes them.
        Game()->random = [this](int lowest, int) {
            if (draws.empty()) return lowest;
            const int v = draws.front();
            draws.pop_front();
            return v;
        };
        // The spin has its own source of numbers. With a fixed answer here it takes nothing from
        // the queue, which stays reserved for the band and the amount.
        LuckySpinComponent::random = [](int lowest, int) { return lowest; };
    }

    int nexts = 0;
    int retries = 0;
    bool nextWhileOpen = false;
    std::deque<int> draws;
};

}  // namespace

TEST_F(SuccessTest, NextFliesTheFiveDiamondsInAndStartsTheChainHalfASecondAfterTheLastIcon) {
    auto* dlg = Pop(3, true);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Label(dlg->lblReward), "+5");
    EXPECT_TRUE(Shown(dlg->ndReward));
    EXPECT_EQ(Label(dlg->lblWatchAdsDiamondsText), "Claim 5~20x");
    EXPECT_EQ(Bridge()->CallsOf("showBannerAd").size(), 1u);

    // Balances are compared with a value read just before the press, so the test does not depend
    // on what the player starts with.
    const int before = Player()->GetDiamonds();
    dlg->OnNextClicked();
    Wait(0.3);
    EXPECT_EQ(Player()->GetDiamonds(), before) << "nothing before the first icon lands (0.4 s)";
    EXPECT_NE(dlg->node()->GetComponent<CoinsManager>(), nullptr) << "the icons are flying";
    Wait(0.2);
    // The whole reward is in the balance once the first icon has landed, although other icons are
    // still in the air until 0.76 s.
    EXPECT_EQ(Player()->GetDiamonds(), before + 5);
    dlg->OnNextClicked();   // ignored while the flight runs
    Wait(0.7);              // 1.2 s: the last icon landed at 0.76 s, the chain waits 0.5 s more
    EXPECT_EQ(nexts, 0);
    Wait(0.15);
    EXPECT_EQ(nexts, 1);
    EXPECT_TRUE(nextWhileOpen) << "the next callback runs before the dialog closes";
    EXPECT_FALSE(HasDialog());
    EXPECT_EQ(Player()->GetDiamonds(), before + 5) << "added once";
    EXPECT_EQ(Bridge()->CallsOf("removeBannerAd").size(), 1u);
}

TEST_F(SuccessTest, TheIconsFlyToTheCounterEvenWhenNextIsPressedAtOnce) {
    auto* dlg = Pop(3, true);
    ASSERT_NE(dlg, nullptr);
    dlg->OnNextClicked();   // in the dialog's first frame: not laid out yet, and popping in
    auto* coins = dlg->node()->GetComponent<CoinsManager>();
    ASSERT_NE(coins, nullptr);
    Wait(0.3);              // settled
    // The target was chosen at the press, while these positions are read after the dialog has
    // settled. They agree only if the target allowed for the layout and the pop-in that were still
    // to come.
    const Vec3 counter = dlg->endEffect->GetPosition(), reward = dlg->startEffect->GetPosition();
    // These two checks keep the test meaningful: if counter and reward stood at the same spot, the
    // comparison below could pass with a wrong target.
    ASSERT_LT(counter.x, reward.x - 100) << "the counter stands at the top left";
    ASSERT_GT(counter.y, reward.y + 100);
    EXPECT_NEAR(coins->targetPosition.x, counter.x, 1);
    EXPECT_NEAR(coins->targetPosition.y, counter.y, 1);
}

TEST_F(SuccessTest, AWinWithoutRewardHidesTheRewardAndOffersAdvertDiamonds) {
    auto* dlg = Pop(3, false);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(Shown(dlg->ndReward));
    EXPECT_EQ(Label(dlg->lblWatchAdsDiamondsText), "Get 20~100x diamonds");

    // The first number selects the band and the second is the amount drawn within it. The amount
    // is paid as it is, so the balance has to rise by 73.
    Draws({60, 73});   // third band (61..80), then 73
    AdvertReady(true);
    const int before = Player()->GetDiamonds();
    dlg->WatchAdsClaimClicked();
    PlayAdvert(false);
    // The waits total 4.4 s, after which the reward dialog has to be on top. The diamonds start to
    // fly only when its OK is clicked.
    Wait(0.6 + 3.8);   // the pay-out pause, then the lucky spin
    auto* reward = TopDialog<GetItemComponent>();
    ASSERT_NE(reward, nullptr) << "the reward dialog after the spin";
    reward->OkClicked();
    // The claim stays marked as running after OK until the flight is over. The 1.3 s below leave
    // room for that.
    EXPECT_TRUE(dlg->isClaiming) << "the diamonds are still flying";
    Wait(1.3);
    EXPECT_EQ(Player()->GetDiamonds(), before + 73);
    EXPECT_FALSE(dlg->isClaiming);
    EXPECT_EQ(TopDialog<MireloSuccessComponent>(), dlg) << "the dialog stays for Next";
    EXPECT_EQ(nexts, 0);

    // There is no Wait between this press and the check, so the next callback has to run inside
    // the click itself.
    dlg->OnNextClicked();   // no level reward: straight to the chain
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(Player()->GetDiamonds(), before + 73);
}

TEST_F(SuccessTest, AWinWithoutRewardShowsNoEmptyRewardBurst) {
    auto* dlg = Pop(3, false);
    ASSERT_NE(dlg, nullptr);
    Node* rays = dlg->node()->Find("Panel/Reward/Rays");
    ASSERT_NE(rays, nullptr) << "the burst belongs to the reward";
    // The check covers the whole hierarchy because the burst may be hidden through its parent,
    // with its own switch still on.
    EXPECT_FALSE(rays->ActiveInHierarchy());
    // The second dialog is the counter-check: with a reward the same path leads to a visible
    // burst, so the result above does not come from a burst that is hidden in every dialog.
    auto* rewarded = Pop(4, true);
    ASSERT_NE(rewarded, nullptr);
    EXPECT_TRUE(rewarded->node()->Find("Panel/Reward/Rays")->ActiveInHierarchy());
}

TEST_F(SuccessTest, TheCounterFinishesCountingBeforeTheNextLevel) {
    auto* dlg = Pop(3, true);
    ASSERT_NE(dlg, nullptr);
    auto* counter = dlg->node()->GetComponentInChildren<DiamondsComponent>();
    ASSERT_NE(counter, nullptr);
    std::string shownAtNext;
    // This replaces the callback of the fixture, so nexts does not count here. The label is read
    // inside the callback, while the dialog and its counter still exist.
    dlg->nextCallback = [&] { shownAtNext = Label(counter->lblDiamond); };
    const int after = Player()->GetDiamonds() + 5;
    dlg->OnNextClicked();
    Wait(0.5);   // the first icon has landed: the counter counts, here slowly
    NumberAnimation* anim = counter->lblDiamond->node()->GetComponent<NumberAnimation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->animing);
    // Stretching the count to 2.5 s separates the two waits. At 1.5 s the usual chain start of
    // 1.26 s has passed but the counter is still running; at 3.1 s the count, due to end at about
    // 0.4 + 2.5 = 2.9 s, is over.
    anim->SetTime(2.5f);
    Wait(1.0);
    EXPECT_TRUE(shownAtNext.empty()) << "the chain waits for the counter";
    Wait(1.6);   // 0.4 s + 2.5 s of counting
    EXPECT_EQ(shownAtNext, std::to_string(after)) << "the next level comes once the counter shows the balance";
}

TEST_F(SuccessTest, TheDialogStaysOverTheOldBoardUntilTheNextLevelReplacesIt) {
    auto* dlg = Pop(3, false);
    ASSERT_NE(dlg, nullptr);
    // The scene change takes effect in a later frame, not inside the call. That leaves a moment in
    // which the callback has run and the old scene is still there, and the dialog has to cover it.
    dlg->nextCallback = [] { SceneManager::LoadScene("StartScene"); };
    dlg->OnNextClicked();
    EXPECT_TRUE(HasDialog()) << "no frame shows the old board without the dialog";
    EXPECT_EQ(Bridge()->CallsOf("removeBannerAd").size(), 1u) << "the banner goes at once";
    App::RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "StartScene");
    EXPECT_FALSE(HasDialog()) << "the scene change closed it";
}

TEST_F(SuccessTest, AMultiplierOfSevenReplacesTheRewardOfFiveWithThirtyFive) {
    auto* dlg = Pop(3, true);
    ASSERT_NE(dlg, nullptr);
    // The first answer picks the band and the second the multiplier, so the reward becomes 5 x 7 =
    // 35.
    Draws({5, 7});   // the first band of the multiplier odds (5..7), then 7
    AdvertReady(true);
    const int before = Player()->GetDiamonds();
    dlg->WatchAdsClaimClicked();
    PlayAdvert(false);
    Wait(0.6 + 3.8);
    EXPECT_EQ(Label(dlg->lblReward), "35");
    // Half a second into the flight the first icon has landed, as with the plain reward, and the
    // full 35 are in the balance.
    Wait(0.5);
    EXPECT_EQ(Player()->GetDiamonds(), before + 35) << "not 40: the base reward is replaced";
    // Next is not pressed in this test. 1.5 s after the label changed, past the usual 1.26 s, the
    // chain has run by itself, unlike after a claim on a win without reward, where the dialog
    // stays open.
    Wait(1.0);
    EXPECT_EQ(nexts, 1);
    EXPECT_FALSE(HasDialog());
    EXPECT_EQ(Player()->GetDiamonds(), before + 35);
}

TEST_F(SuccessTest, AnAdvertNotWatchedLeavesTheDialogReadyToCollectTheBaseReward) {
    auto* dlg = Pop(3, true);
    ASSERT_NE(dlg, nullptr);
    AdvertReady(false);
    dlg->WatchAdsClaimClicked();
    // With no advert to play, the claim has to end at once and leave the reward untouched, so that
    // Next still pays the plain 5.
    EXPECT_FALSE(dlg->isClaiming);
    EXPECT_EQ(Label(dlg->lblReward), "+5");
    const int before = Player()->GetDiamonds();
    dlg->OnNextClicked();
    Wait(1.5);
    EXPECT_EQ(Player()->GetDiamonds(), before + 5);
    EXPECT_EQ(nexts, 1);
}

TEST_F(SuccessTest, RetryRunsAtOnceWithoutARewardAndAfterCollectingOne) {
    auto* plain = Pop(3, false);
    ASSERT_NE(plain, nullptr);
    const int before = Player()->GetDiamonds();
    plain->OnRetryClicked();
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(HasDialog());

    auto* rewarded = Pop(3, true);
    ASSERT_NE(rewarded, nullptr);
    rewarded->OnRetryClicked();
    // Still one: the second retry waits for the flight, so the callback is due at about 1.26 s and
    // is checked after 1.3 s.
    EXPECT_EQ(retries, 1);
    Wait(1.3);
    EXPECT_EQ(retries, 2);
    // The balance was read before the first retry, so this also shows that the retry without a
    // reward paid nothing.
    EXPECT_EQ(Player()->GetDiamonds(), before + 5);
    EXPECT_FALSE(HasDialog());
    EXPECT_EQ(nexts, 0);
}

TEST_F(SuccessTest, TheChainOffersTheFreeSkinAndTheChestRoomOnTheirLevels) {
    struct Case {
        int levelId;
        int playerLevel;   // the next level after the win
        bool reward;
        bool freeSkin;
        bool chestRoom;
    };
    // The free skin needs a level divisible by 6 whose successor is the player's level, so 12 with
    // 13 qualifies and 12 with 20 does not. The chest room needs a level divisible by 8 and a
    // reward. 24 is divisible by both, which makes it the row that tests the order.
    const Case cases[] = {
        {12, 13, true, true, false},    // sixth level at the frontier; 12 is no multiple of 8
        {16, 17, true, false, true},    // eighth level with a reward
        {16, 17, false, false, false},  // no reward, no chest room
        {24, 25, true, true, true},     // both: the free skin first, then the chest room
        {12, 20, true, false, false},   // an older level solved again gets no free skin
        {13, 14, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.levelId) + " next " + std::to_string(c.playerLevel));
        Player()->ForceSetLevel(c.playerLevel);
        // What was offered, in order.
        std::vector<std::string> offers;
        // Both fakes note the offer in one shared list before handing over to their base, so the
        // order between the two screens can be checked.
        struct Skins : FakeSkinScreens {
            std::vector<std::string>* offers;
            void PopFreeSkin(const SkinConfig& skin, Action end) override {
                offers->push_back("free skin");
                FakeSkinScreens::PopFreeSkin(skin, std::move(end));
            }
        } skins;
        skins.offers = &offers;
        struct Room : FakeChestRoomScreen {
            std::vector<std::string>* offers;
            void PopChestRoom(Action closed) override {
                offers->push_back("chest room");
                FakeChestRoomScreen::PopChestRoom(std::move(closed));
            }
        } room;
        room.offers = &offers;
        // These have to be references: the end callbacks are filled in only when the screens are
        // popped, after Next, and a copy taken here would miss them.
        Action& freeSkinEnd = skins.freeSkinEnd;
        Action& chestClosed = room.closed;
        nexts = 0;
        auto* dlg = Pop(c.levelId, c.reward);
        ASSERT_NE(dlg, nullptr);
        dlg->OnNextClicked();
        Wait(1.4);
        if (c.freeSkin) {
            // The whole list is compared, so on level 24 this also proves that the chest room has
            // not been offered yet while the free skin is open.
            ASSERT_EQ(offers, std::vector<std::string>{"free skin"});
            EXPECT_EQ(nexts, 0) << "the next level waits for the free skin";
            // Running the end callback stands for closing the screen. The chain goes on inside
            // this call, without another Wait.
            freeSkinEnd();
        }
        if (c.chestRoom) {
            ASSERT_EQ(offers.back(), "chest room");
            EXPECT_EQ(nexts, 0) << "the next level waits for the chest room";
            chestClosed();
        }
        // The sum of the two flags is the expected number of offers, so a row with neither fails
        // if anything is offered.
        EXPECT_EQ(offers.size(), size_t{c.freeSkin} + size_t{c.chestRoom});
        EXPECT_EQ(nexts, 1);
        EXPECT_FALSE(HasDialog());
    }
}

TEST_F(SuccessTest, ATriedSkinIsOfferedFirstAndDecliningPutsTheDefaultSkinBack) {
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "declined");
        Player()->SetCurrentSkinId(4, ItemType_EGG_SKIN, false);
        Player()->SetTrySkinId(4, ItemType_EGG_SKIN);
        // Level 12 with player level 13 is the same pairing that earns the free skin in the table
        // of the chain test.
        Player()->ForceSetLevel(13);   // would earn the free skin: a tried skin skips that offer
        FakeSkinScreens skins;
        skins.kept = kept;
        const std::vector<std::pair<int, ItemType>>& offered = skins.keepOffers;
        nexts = 0;
        auto* dlg = Pop(12, false);
        ASSERT_NE(dlg, nullptr);
        dlg->OnNextClicked();
        // No time passes after the press: without a level reward the chain runs inside the click,
        // and the fake answers the offer at once with the value of kept.
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_EQ(offered[0], std::make_pair(4, ItemType_EGG_SKIN));
        EXPECT_EQ(Player()->GetTrySkinId(ItemType_EGG_SKIN), 0);
        // The trial entry is cleared to 0 either way. What the answer decides is the skin worn: 4
        // stays when kept, and 1 comes back when declined.
        EXPECT_EQ(Player()->GetCurrentSkinId(ItemType_EGG_SKIN), kept ? 4 : 1);
        EXPECT_TRUE(skins.freeSkins.empty());
        EXPECT_EQ(nexts, 1);
    }
}

TEST_F(SuccessTest, NextWithoutClaimingInAChallengeLeavesForTheLobbyOrGoesOnWhenAnotherFollows) {
    // The last one leaves for the lobby, whose own dialogs would stand in the way: it goes last.
    for (bool another : {true, false}) {
        SCOPED_TRACE(another ? "another challenge" : "the last challenge");
        // One fetched level: the dialog of its win has none after it, the dialog before it has.
        LevelMan* levels = LevelMan::Instance();
        levels->levelsMap[LevelType_Newest] = {ServerLevelConfig{._id = 101}};
        levels->ChooseLevelType(LevelType_Newest, another ? 0 : 1);
        nexts = 0;
        // The dialog is created directly because Pop passes false as the second argument, and this
        // case needs true. The reward is on, so there is something to forfeit.
        auto* dlg = MireloSuccessComponent::CreateAndPop(101, true, true, 0, [this] { ++nexts; }, nullptr);
        ASSERT_NE(dlg, nullptr);
        const int before = Player()->GetDiamonds();
        // The bridge keeps earlier events, so only the growth of the list is compared.
        const size_t tracked = Bridge()->CallsOf("trackEvent").size();
        dlg->OnNextWithoutClaimClicked();
        EXPECT_FALSE(HasDialog());
        EXPECT_EQ(nexts, another ? 1 : 0);
        const auto events = Bridge()->CallsOf("trackEvent");
        ASSERT_EQ(events.size(), tracked + (another ? 1 : 0));
        if (another) {
            EXPECT_EQ(std::get<std::string>(events.back().args.at(0)), "EnterChallenge");
            EXPECT_EQ(std::get<std::string>(events.back().args.at(1)), R"({"place":"next"})");
        }
        // 1.5 s is longer than a full flight with its pause, so a pay-out that was merely delayed
        // would show up here. It also gives the change to the lobby time to happen.
        Wait(1.5);
        EXPECT_EQ(Player()->GetDiamonds(), before) << "nothing is collected";
        if (!another) {
            EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "EditorLevelScene");
        }
    }
}
