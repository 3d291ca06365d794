// The daily bonus opened by the start screen, as a player meets it: the due day claimed by itself,
// one more day for an advert, the countdown, and the calendar coming back a day later.
#include "tests/game/economy/EconomyFixture.h"

#include "game/economy/MireloDailyBonusComponent.h"
#include "game/economy/MireloDailyBonusItemComponent.h"
#include "game/frame/Clock.h"
#include "game/frame/Utils.h"
#include "game/player/AppsMan.h"

namespace {
// Milliseconds, in 64 bits because multiples outgrow an int: 30 days are 2,592,000,000.
constexpr int64_t kDay = 86'400'000;
bool Shown(const Ref<Node>& n) { return n && n->ActiveInHierarchy(); }
}  // namespace

class DailyBonusTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The clock reads the member on each call, so a test moves time by changing now. Running
        // frames doesn't move it.
        Clock::SetClockForTests([this] { return now; });
        AppsMan::Instance()->SelectApp(AppName_Mirelo);
        Player()->ForceSetLevel(5);
    }
    void TearDown() override {
        // The test clock captures this fixture, so it has to go before the fixture does.
        Clock::SetClockForTests(nullptr);
        EconomyTest::TearDown();
    }
    // The start screen, as the game opens it; the calendar when it opened.
    MireloDailyBonusComponent* StartScreen() {
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value. A null result means that the calendar isn't the top dialog, which the
        // tests take as not opened.
        EXPECT_TRUE(SceneManager::LoadSceneNow("StartScene"));
        App::RunFrames(2);
        return TopDialog<MireloDailyBonusComponent>();
    }
    std::string Dismiss() {
        auto* reward = TopDialog<GetItemComponent>();
        if (!reward) return "<none>";
        std::string line = Label(reward->itemCount);
        reward->OkClicked();
        return line;
    }
    std::vector<MireloDailyBonusItemComponent*> Cells(MireloDailyBonusComponent* dlg) {
        std::vector<MireloDailyBonusItemComponent*> out;
        for (auto& n : dlg->ndDailyBonusNodes) out.push_back(n->GetComponent<MireloDailyBonusItemComponent>());
        return out;
    }
    int64_t now = 1'000 * kDay + 10 * 3'600'000;   // 10:00 on some day
};

TEST_F(DailyBonusTest, TheStartScreenOpensTheCalendarWhichClaimsTheDueDayByItself) {
    auto* dlg = StartScreen();
    ASSERT_NE(dlg, nullptr);
    auto cells = Cells(dlg);
    ASSERT_EQ(cells.size(), 25u);
    auto at = [](Component* c) { return c->node()->GetComponent<RectTransform>()->anchoredPosition; };
    EXPECT_EQ(at(cells[0]), (Vec2{-244, 240}));
    EXPECT_EQ(at(cells[24]), (Vec2{244, -240}));
    // Cells count from 0 and days from 1, so cells[6] is day 7.
    EXPECT_EQ(Label(cells[6]->lblDay), "Day 7");
    EXPECT_TRUE(Shown(cells[0]->ndCount)) << "diamonds show their count";
    EXPECT_EQ(Label(cells[0]->lblCount), "x20");
    EXPECT_TRUE(Shown(cells[6]->ndItem)) << "day 7 is a skin";
    EXPECT_EQ(cells[6]->spItem->sprite, Utils::GetSpriteFrame("SkinsUI", "skin_11", false));
    EXPECT_FALSE(Shown(cells[0]->spClaimed->node()));

    // The two waits stand on either side of the half second: nothing is claimed after 0.4 s, and
    // day 1 is by 0.6 s.
    Wait(0.4);
    EXPECT_EQ(Player()->player.lastClaimDailyBonusId, 0) << "half a second first";
    Wait(0.2);
    EXPECT_EQ(Player()->player.lastClaimDailyBonusId, 1);
    EXPECT_EQ(Player()->player.lastClaimDailyBonusTime, now);
    // Checked while the reward dialog is still up: the claim pays the diamonds, and pressing OK
    // later adds none.
    EXPECT_EQ(Player()->GetDiamonds(), 20) << "the day and its reward are stored together";
    EXPECT_TRUE(Shown(cells[0]->spClaimed->node()));
    EXPECT_EQ(Dismiss(), "+20");
    EXPECT_EQ(Player()->GetDiamonds(), 20);

    // The calendar stays for the advert's extra day, counting down.
    ASSERT_EQ(TopDialog<MireloDailyBonusComponent>(), dlg);
    // One hour on the test clock leaves 23 of the 24, and the single frame lets the label catch
    // up.
    now += 3'600'000;
    App::RunFrames(1);
    EXPECT_EQ(Label(dlg->lblTime), Utils::GetFormatTime(23 * 3600, false));
    Wait(2);
    EXPECT_EQ(Player()->player.lastClaimDailyBonusId, 1) << "nothing more without an advert";
}

TEST_F(DailyBonusTest, AnAdvertClaimsTheNextDayAndRestartsTheWait) {
    int closed = 0;
    // Opened directly instead of through the start screen, so that the test can pass its own close
    // callback.
    auto* dlg = MireloDailyBonusComponent::CreateAndPop([&] { ++closed; });
    ASSERT_NE(dlg, nullptr);
    Wait(0.6);
    Dismiss();

    AdvertReady(false);
    dlg->OnClaimNextDay();
    EXPECT_EQ(Player()->player.lastClaimDailyBonusId, 1);
    EXPECT_EQ(TopDialog<MireloDailyBonusComponent>(), dlg);

    AdvertReady(true);
    // A minute later than the first claim; without the step, the time check below would pass even
    // if the second claim stored no time.
    now += 60'000;
    const int hints = Player()->GetItemCount(ItemType_HINT);
    dlg->OnClaimNextDay();
    dlg->OnClaimNextDay();   // a second press during the advert starts nothing more
    // Counts the whole test, so the press made with no advert ready sent no request either.
    EXPECT_EQ(bridge->CallsOf("showRewardVideoAd").size(), 1u);
    PlayAdvert(false);
    Wait(0.6);
    EXPECT_EQ(Player()->player.lastClaimDailyBonusId, 2);
    EXPECT_EQ(Player()->player.lastClaimDailyBonusTime, now) << "the 24 hours start again";
    EXPECT_EQ(Player()->GetItemCount(ItemType_HINT), hints + 1);
    EXPECT_EQ(Dismiss(), "+1");
    EXPECT_FALSE(DialogManager::Instance()->HasDialog()) << "after an advert day the calendar closes";
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(LastParams("WatchRVSource"), R"({"name":"daily_bonus","game":"Mirelo"})");
}

TEST_F(DailyBonusTest, ADayLaterTheStartScreenClaimsDayTwoAndAClockSetBackClaimsNothing) {
    ASSERT_NE(StartScreen(), nullptr);
    Wait(0.6);
    Dismiss();
    // The calendar stays open for the advert day, so it's closed by hand before the start screen
    // is loaded again.
    TopDialog<MireloDailyBonusComponent>()->CloseClicked();

    struct Case {
        int64_t after;   // from the claim of day 1
        bool opens;
    };
    const int64_t claimed = now;
    // An hour before the claim stands for a clock set back, and the other case is one second short
    // of a full day; neither may open the calendar.
    for (Case c : {Case{-3'600'000, false}, Case{kDay - 1'000, false}}) {
        now = claimed + c.after;
        EXPECT_EQ(StartScreen() != nullptr, c.opens) << c.after;
    }
    // Exactly 24 hours is enough: the limit itself counts as due.
    now = claimed + kDay;
    auto* dlg = StartScreen();
    ASSERT_NE(dlg, nullptr) << "24 hours after the claim, whatever the date";
    Wait(0.6);
    EXPECT_EQ(Player()->player.lastClaimDailyBonusId, 2);
    EXPECT_EQ(Dismiss(), "+1");
}

TEST_F(DailyBonusTest, AfterTheLastDayTheCalendarClosesAndNeverOpensAgain) {
    // Only the day is set and the claim time stays as in a fresh record, so day 25 is due at once.
    Player()->player.lastClaimDailyBonusId = 24;
    auto* dlg = StartScreen();
    ASSERT_NE(dlg, nullptr);
    Wait(0.6);
    EXPECT_EQ(Player()->player.lastClaimDailyBonusId, 25);
    EXPECT_TRUE(Player()->HasSkin(9, ItemType_EGG_SKIN)) << "day 25 is a bathroom, worn at once";
    EXPECT_EQ(Player()->GetCurrentSkinId(ItemType_EGG_SKIN), 9);
    Dismiss();
    // No day is left for an advert to claim, so the calendar goes with the reward dialog, unlike
    // after day 1.
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
    now += 30 * kDay;
    EXPECT_EQ(StartScreen(), nullptr);
}
