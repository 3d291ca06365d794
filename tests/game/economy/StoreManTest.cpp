/*
 * Drives the store through rewarded adverts, direct grants, reward dialogs and random prizes, and
 * checks what reaches the player record, the analytics and the caller. An advert test makes the
 * advert ready, sends a request, plays the advert through the fixture and then waits, because the
 * store settles the result half a second after the end notice. Dialog tests go one step further:
 * the reward is held back until a button closes the dialog. Balances are compared with a value
 * read earlier in the same test, so the starting amount does not matter.
 */
#include "tests/game/economy/EconomyFixture.h"

#include "engine/platform/Log.h"
#include "game/config/ConfigMan.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/DiamondsUpdate.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/frame/Utils.h"
#include "game/gameplay/GameMan.h"
#include "game/player/AppsMan.h"
#include "game/services/AdsManager.h"

#include <optional>

namespace {

// Records the result callbacks of one reward name.
struct Results {
    // Answers in order of arrival. Empty means the store has not called yet, which a plain bool
    // could not tell apart from an answer of false.
    std::vector<bool> heard;
    // The returned function keeps a pointer to this object, so a Results must stay in scope for as
    // long as the store may still answer.
    StoreMan::ResultAction Action() {
        return [this](bool watched) { heard.push_back(watched); };
    }
};

}  // namespace

// ---- the rewarded advert cycle ------------------------------------------------------------------

TEST_F(EconomyTest, AWatchedAdvertPaysOutHalfASecondAfterItEnds) {
    AdvertReady(true);
    Results results;
    Store()->CheckAndShowRewardVideo("hint", results.Action());

    // The bridge records the platform calls, so this shows that exactly one advert was requested;
    // the ASSERT guards the access to shows[0].
    auto shows = bridge->CallsOf("showRewardVideoAd");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(std::get<std::string>(shows[0].args.at(0)), "StoreMan");   // the manager's node name
    // The win is reported at the moment of the request, before the advert has played.
    EXPECT_EQ(LastParams("WatchRVRate"), R"({"result":"win"})");

    PlayAdvert(/*skipped=*/false);
    // The two waits bracket the delay: at 0.45 s nothing may have been heard, at 0.45 + 0.1 = 0.55
    // s the answer must be there.
    Wait(0.45);
    EXPECT_TRUE(results.heard.empty()) << "the decision waits 0.5 s after the end notice";
    Wait(0.1);
    EXPECT_EQ(results.heard, std::vector<bool>{true});
    EXPECT_EQ(LastParams("WatchRVSource"), R"({"name":"hint","game":"Mirelo"})");
    EXPECT_EQ(Player()->player.rewardedAdCount, 1);

    // A further second leaves room for a repeated call, which would make the size 2.
    Wait(1);
    EXPECT_EQ(results.heard.size(), 1u) << "called once";
    // The reward mark is down again after the pay-out, so it does not carry over into the next
    // advert.
    EXPECT_FALSE(Store()->isRewarded);
}

TEST_F(EconomyTest, ASkippedAdvertAnswersFalseAndGrantsNothing) {
    AdvertReady(true);
    Results results;
    const int diamonds = Player()->GetDiamonds();
    Store()->CheckAndShowRewardVideo("step_back", results.Action());
    PlayAdvert(/*skipped=*/true);
    // 0.6 s is just past the half-second decision; the skip is not answered any sooner than a full
    // view.
    Wait(0.6);

    EXPECT_EQ(results.heard, std::vector<bool>{false});
    EXPECT_EQ(LastParams("WatchRVSource"), "");
    EXPECT_EQ(Player()->player.rewardedAdCount, 0);
    EXPECT_EQ(Player()->GetDiamonds(), diamonds);
    // The reward dialog belongs to requests without a callback, and to watched adverts only.
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
}

TEST_F(EconomyTest, APayOutReportedAfterTheEndNoticeStillPays) {
    AdvertReady(true);
    Results results;
    Store()->CheckAndShowRewardVideo("hint", results.Action());
    // The notices come here one by one instead of through PlayAdvert, so that the finish can
    // arrive after the end. With the end at 0 s and the finish at 0.3 s, the decision at 0.5 s
    // still sees the finish; a decision taken at the end notice itself would have answered false.
    AdvertBegins();
    AdvertEnds();
    Wait(0.3);
    AdvertFinished(/*skipped=*/false);
    Wait(0.3);
    EXPECT_EQ(results.heard, std::vector<bool>{true});
}

TEST_F(EconomyTest, WithoutAnAdvertTheCallerHearsFalseAtOnce) {
    AdvertReady(false);
    Results results;
    Store()->CheckAndShowRewardVideo("hint", results.Action());

    // There is no wait before this check: without an advert no end notice will come to start the
    // delay, so the answer is given inside the request.
    EXPECT_EQ(results.heard, std::vector<bool>{false});
    EXPECT_TRUE(bridge->CallsOf("showRewardVideoAd").empty());
    EXPECT_EQ(LastParams("WatchRVRate"), R"({"result":"fail"})");
}

TEST_F(EconomyTest, TheGameRegistryForwardsItsRewardedAdvertsHere) {
    AppsMan::Instance()->SelectApp(AppName_Mirelo);
    AdvertReady(true);
    Results results;
    // The request enters through AppsMan, but the half-second decision and the source report are
    // the same as for a direct call on the store.
    AppsMan::Instance()->CheckAndShowRewardVideo("daily_bonus", results.Action());
    PlayAdvert(false);
    Wait(0.6);
    EXPECT_EQ(results.heard, std::vector<bool>{true});
    EXPECT_EQ(LastParams("WatchRVSource"), R"({"name":"daily_bonus","game":"Mirelo"})");
}

// The store holds one waiting callback. The later request overwrites it, and the earlier caller
// hears nothing at all, not even false; the reported name is also that of the later request.
TEST_F(EconomyTest, ASecondAdvertRequestReplacesTheWaitingCallback) {
    AdvertReady(true);
    Results first, second;
    Store()->CheckAndShowRewardVideo("hint", first.Action());
    Store()->CheckAndShowRewardVideo("step_back", second.Action());
    // One played advert answers for both requests, so only a single result is expected.
    PlayAdvert(false);
    Wait(0.6);
    EXPECT_TRUE(first.heard.empty());
    EXPECT_EQ(second.heard, std::vector<bool>{true});
    EXPECT_EQ(LastParams("WatchRVSource"), R"({"name":"step_back","game":"Mirelo"})");
}

TEST_F(EconomyTest, ACallbackThatStartsAnotherAdvertKeepsItsOwnCallback) {
    AdvertReady(true);
    Results chained;
    bool firstHeard = false;
    // The nested request is made while the store is still delivering the first answer. The store
    // must therefore let go of the old callback before it calls it; emptying the slot afterwards
    // would wipe out the chained one.
    Store()->CheckAndShowRewardVideo("hint", [&](bool) {
        firstHeard = true;
        Store()->CheckAndShowRewardVideo("hint", chained.Action());
    });
    PlayAdvert(false);
    Wait(0.6);
    // The second advert below has somebody to answer only if the nested request was made, hence
    // the ASSERT.
    ASSERT_TRUE(firstHeard);
    PlayAdvert(false);
    Wait(0.6);
    EXPECT_EQ(chained.heard, std::vector<bool>{true});
}

TEST_F(EconomyTest, TheListenerLogsEachAdvertNotice) {
    std::vector<std::string> lines;
    // The observer writes to a local vector by reference, so it has to be removed before the test
    // returns.
    const int id = Log::AddObserver([&](LogLevel, const std::string& line) { lines.push_back(line); });
    AdvertReady(true);
    Store()->CheckAndShowRewardVideo("hint", nullptr);
    PlayAdvert(false);
    Log::RemoveObserver(id);
    // Whole lines are compared, so the text must match exactly, including the capital in "True".
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("OnShowVideoAdBegin"));
    EXPECT_TRUE(has("OnRewardedVideoFinished:True"));
    EXPECT_TRUE(has("OnShowVideoAdEnd"));
}

// A free-diamonds button passes no callback: the advert itself pays 50 diamonds, once the reward
// dialog is closed (by either of its buttons).
class FreeDiamonds : public EconomyTest, public ::testing::WithParamInterface<bool> {};

// The parameter picks the button: true closes the dialog with OK, false with the close button.
// Both must pay the same.
TEST_P(FreeDiamonds, AnAdvertWithoutACallbackGivesFiftyDiamondsWhenTheDialogCloses) {
    AdvertReady(true);
    const int before = Player()->GetDiamonds();
    Store()->CheckAndShowRewardVideo("skin_store", nullptr);
    PlayAdvert(false);
    Wait(0.6);

    // With no callback to hand the result to, the store opens this dialog once the delay has
    // passed.
    auto* dialog = TopDialog<GetItemComponent>();
    ASSERT_NE(dialog, nullptr) << "the reward dialog is shown";
    EXPECT_EQ(Label(dialog->itemCount), "+50");
    ASSERT_TRUE(dialog->itemImage);
    // This path shows the carrot picture, unlike ShowDiamondsDlg, which shows the diamond one.
    EXPECT_EQ(dialog->itemImage->sprite, Utils::GetSpriteFrame("UI", "carrot", false));
    EXPECT_EQ(Player()->GetDiamonds(), before) << "nothing before the dialog is dismissed";

    if (GetParam()) dialog->OkClicked();
    else dialog->CloseClicked();
    EXPECT_EQ(Player()->GetDiamonds(), before + 50);
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
    // The advert counts as watched on this path too, just as it does when a callback is given.
    EXPECT_EQ(Player()->player.rewardedAdCount, 1);
}
// Bool() yields false and true, so the suite runs once for each button.
INSTANTIATE_TEST_SUITE_P(EitherButton, FreeDiamonds, ::testing::Bool());

// ---- experiment groups in analytics -------------------------------------------------------------

TEST_F(EconomyTest, ExperimentGroupsJoinTheAdvertReportOnlyWhenStored) {
    // LogABTest adds to the parameters it is given; with no group stored it must leave them
    // untouched.
    TrackParams none;
    Store()->LogABTest(none);
    EXPECT_TRUE(none.empty());

    // The groups are stored with ManRange first, yet the report below lists ABLevel first: the
    // order comes from the store and not from the calls here. A stored "c" is reported as "g-c".
    Player()->SetGroup(ABTestType_ManRange, "c");
    Player()->SetGroup(ABTestType_Level, "b");
    AdvertReady(true);
    Store()->CheckAndShowRewardVideo("hint", [](bool) {});
    PlayAdvert(false);
    Wait(0.6);
    EXPECT_EQ(LastParams("WatchRVSource"), R"({"name":"hint","game":"Mirelo","ABLevel":"g-b","ManRange":"g-c"})");

    // Entries already present stay in front and the groups are appended, so an interstitial report
    // keeps its own name.
    TrackParams interstitial{{"name", "pass"}};
    ASSERT_TRUE(AdsManager::Instance()->logABTest) << "the advert manager asks the store for the groups";
    AdsManager::Instance()->logABTest(interstitial);
    EXPECT_EQ(AnalyseManager::ParamsText(interstitial), R"({"name":"pass","ABLevel":"g-b","ManRange":"g-c"})");
}

// ---- grants -------------------------------------------------------------------------------------

struct GrantCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    ItemType type;
    int count;
    // The skin id for the three skin kinds; the other rows leave it at 0.
    int extra;
    int diamonds;        // expected change of the balance
    ItemType ownedSkin;  // NONE: no skin expected
    ItemType item;       // NONE: no item count expected
    const char* event;   // analytics event, "" for none
};

class Grants : public EconomyTest, public ::testing::WithParamInterface<GrantCase> {};

// The callback is expected for each row, also for the kind that grants nothing, so a caller
// waiting on it is not left hanging.
TEST_P(Grants, AnItemRewardReachesThePlayerRecord) {
    const GrantCase& c = GetParam();
    const int diamonds = Player()->GetDiamonds();
    // Read before the claim, because the check below is on the increase and not on the total.
    const int items = c.item == ItemType_NONE ? 0 : Player()->GetItemCount(c.item);

    ItemConfig item;
    item.type = c.type;
    item.count = c.count;
    item.extra = c.extra;
    bool called = false;
    Store()->ClaimItemReward(item, "daily_bonus", [&] { called = true; });

    EXPECT_TRUE(called);
    EXPECT_EQ(Player()->GetDiamonds(), diamonds + c.diamonds);
    // Owning and wearing are separate facts in the player record, and a claim has to set both.
    if (c.ownedSkin != ItemType_NONE) {
        EXPECT_TRUE(Player()->HasSkin(c.extra, c.ownedSkin));
        EXPECT_EQ(Player()->GetCurrentSkinId(c.ownedSkin), c.extra) << "the granted skin is worn";
    }
    if (c.item != ItemType_NONE) {
        EXPECT_EQ(Player()->GetItemCount(c.item), items + c.count);
    }
    // Tests the first character, so rows with an empty event name skip the analytics check.
    if (*c.event) {
        // The id is sent as text: an extra of 3 gives {"skinId":"3"}, with quotes around the
        // number.
        EXPECT_EQ(LastParams(c.event), R"({"skinId":")" + std::to_string(c.extra) + R"("})");
    }
}

// The last row claims a count of 5 of a kind the store does not hand out: the balance must stay
// put, and only the callback shows that the claim was handled.
INSTANTIATE_TEST_SUITE_P(
    EachKind, Grants,
    ::testing::Values(GrantCase{"Diamonds", ItemType_DIAMOND, 30, 0, 30, ItemType_NONE, ItemType_NONE, ""},
                      GrantCase{"AnimalSkin", ItemType_SKIN, 1, 3, 0, ItemType_SKIN, ItemType_NONE, "ClaimSkinBird"},
                      GrantCase{"BathroomSkin", ItemType_EGG_SKIN, 1, 4, 0, ItemType_EGG_SKIN, ItemType_NONE, "ClaimSkinEgg"},
                      GrantCase{"WallSkin", ItemType_WALL_SKIN, 1, 2, 0, ItemType_WALL_SKIN, ItemType_NONE, "ClaimSkinWall"},
                      GrantCase{"Hints", ItemType_HINT, 2, 0, 0, ItemType_NONE, ItemType_HINT, ""},
                      GrantCase{"StepBacks", ItemType_STEP_BACK, 3, 0, 0, ItemType_NONE, ItemType_STEP_BACK, ""},
                      GrantCase{"OtherKindsGiveNothing", ItemType_REMEMBER, 5, 0, 0, ItemType_NONE, ItemType_NONE, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EconomyTest, AZeroDiamondRewardStillAnnouncesTheBalanceWithoutASound) {
    // A component, because the dispatcher is given an object together with one of its methods.
    struct Listener : Component {
        // Pairs of new balance and change, one for each event.
        std::vector<std::pair<int, int>> heard;
        void On(const TTEvent& e) {
            // Events that carry another kind of data yield null here and are passed over.
            if (auto* d = e.Data<DiamondsUpdate>()) heard.emplace_back(d->diamonds, d->delta);
        }
    };
    auto* listener = Node::Create("Listener")->AddComponent<Listener>();
    TTEventDispatcher::Instance()->AddEventListener("UpdateDiamonds", listener, &Listener::On);

    ItemConfig zero;
    // The count is left at its default; the change of 0 checked below rests on that.
    zero.type = ItemType_DIAMOND;
    Store()->ClaimItemReward(zero, "daily_bonus", nullptr);
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0].second, 0);
    EXPECT_EQ(listener->heard[0].first, Player()->GetDiamonds());
    // The sound goes with a real gain: the 120 diamonds of the dialog test further down play it
    // once.
    EXPECT_EQ(Played("add_diamonds"), 0);
}

TEST_F(EconomyTest, AChestRewardGrantsWithoutADialog) {
    const int diamonds = Player()->GetDiamonds();
    BoxConfig gems;
    gems.type = ItemType_DIAMOND;
    gems.count = 40;
    // Unlike PopupRewardItemDlg, this grants at once, with no button to wait for.
    Store()->ClaimBoxReward(gems);
    EXPECT_EQ(Player()->GetDiamonds(), diamonds + 40);

    BoxConfig skin;
    skin.type = ItemType_EGG_SKIN;
    // The skin of a chest is optional, so it has to be created before its id can be set.
    skin.skinConfig = SkinConfig{};
    skin.skinConfig->id = 5;
    Store()->ClaimBoxReward(skin);
    EXPECT_TRUE(Player()->HasSkin(5, ItemType_EGG_SKIN));
    EXPECT_EQ(Player()->GetCurrentSkinId(ItemType_EGG_SKIN), 5);

    BoxConfig lostSkin;   // a skin reward without its skin grants nothing rather than a wrong skin
    lostSkin.type = ItemType_SKIN;
    Store()->ClaimBoxReward(lostSkin);
    // Each kind has its own worn skin, so the egg skin 5 granted above does not disturb this
    // reading of the animal skin.
    EXPECT_EQ(Player()->GetCurrentSkinId(ItemType_SKIN), 1);
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
}

TEST_F(EconomyTest, ARandomSkinIsOwnedWornAndPaidFor) {
    // Topped up first so that the price of 300 is covered; the balance is read after it, which
    // makes the expected change exactly -300.
    Player()->AddDiamonds(500);
    const int diamonds = Player()->GetDiamonds();
    SkinConfig skin;
    skin.id = 6;
    Store()->OnRandomSkinOwned(skin, 300, ItemType_SKIN);
    EXPECT_EQ(Player()->GetDiamonds(), diamonds - 300);
    EXPECT_TRUE(Player()->HasSkin(6, ItemType_SKIN));
    EXPECT_EQ(Player()->GetCurrentSkinId(ItemType_SKIN), 6);
    // A randomly won skin has its own event, apart from the ClaimSkinBird of a claimed one.
    EXPECT_EQ(LastParams("RandomGetSkinBird"), R"({"skinId":"6"})");
}

// ---- reward dialogs -----------------------------------------------------------------------------

TEST_F(EconomyTest, TheItemRewardDialogGrantsOnlyWhenDismissed) {
    const int diamonds = Player()->GetDiamonds();
    ItemConfig item;
    item.type = ItemType_DIAMOND;
    item.count = 1500;
    item.atlas = "UI";
    item.image = "diamond_pack_2";
    // A counter and not a flag, so that a second call would show.
    int called = 0;
    Store()->PopupRewardItemDlg(item, "shop", [&] { ++called; });

    auto* dialog = TopDialog<GetItemComponent>();
    ASSERT_NE(dialog, nullptr);
    // Thousands are grouped with a comma, which is why the count is 1500 and not a small number.
    EXPECT_EQ(Label(dialog->itemCount), "+1,500");
    EXPECT_EQ(dialog->itemImage->sprite, item.GetSprite());
    EXPECT_EQ(Player()->GetDiamonds(), diamonds);
    EXPECT_EQ(called, 0);
    // This sound belongs to the opening of the dialog, while the grant itself still waits for the
    // button.
    EXPECT_TRUE(AudioPlayer::Instance()->IsPlayingEffect("get_items"));

    dialog->OkClicked();
    EXPECT_EQ(Player()->GetDiamonds(), diamonds + 1500);
    EXPECT_EQ(called, 1);
}

TEST_F(EconomyTest, ThePropRewardDialogShowsTheItemLargerAndAddsIt) {
    const int hints = Player()->GetItemCount(ItemType_HINT);
    bool ended = false;
    Store()->ShowGetProItemDlg(ItemType_HINT, 3, [&] { ended = true; });
    auto* dialog = TopDialog<GetItemComponent>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Label(dialog->itemCount), "+3");
    // The picture is scaled to 1.2 for props.
    EXPECT_FLOAT_EQ(dialog->itemImage->node()->GetLocalScale().x, 1.2f);
    const PropConfig* prop = ConfigMan::Instance()->GetPropItemConfig(ItemType_HINT);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(dialog->itemImage->sprite, prop->GetSprite());

    // The close button is used here on purpose: dismissing the dialog that way must not cost the
    // player the reward.
    dialog->CloseClicked();
    EXPECT_EQ(Player()->GetItemCount(ItemType_HINT), hints + 3);
    EXPECT_TRUE(ended);
}

TEST_F(EconomyTest, TheDiamondsDialogAddsItsCountWhenDismissed) {
    const int diamonds = Player()->GetDiamonds();
    // A null callback is accepted; the diamonds are still added on dismissal.
    Store()->ShowDiamondsDlg(120, nullptr);
    auto* dialog = TopDialog<GetItemComponent>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->itemImage->sprite, Utils::GetSpriteFrame("UI", "diamond", false));
    EXPECT_EQ(Player()->GetDiamonds(), diamonds);
    dialog->OkClicked();
    EXPECT_EQ(Player()->GetDiamonds(), diamonds + 120);
    EXPECT_EQ(Played("add_diamonds"), 1);
}

// ---- the random forms ---------------------------------------------------------------------------

TEST_F(EconomyTest, AWatchedMultiplierSpinsToTheDrawnValueBeforeCallingBack) {
    // Hands out the listed answers in turn and notes the range of each draw, so both the results
    // and the questions can be checked.
    ScriptedRandom draws;
    draws.answers = {5, 7};   // 5 of 0..99 falls in the first band (5..7); then 7 within it
    GameMan::Instance()->random = draws.Source();
    // The spin draws its own numbers through a separate source; pinning that to the lowest value
    // keeps it from varying between runs.
    LuckySpinComponent::random = [](int lowest, int) { return lowest; };
    AdvertReady(true);
    const int before = Player()->GetDiamonds();
    std::optional<int> multi;
    // The win dialog multiplies its reward of 5 by the multiplier.
    Store()->CheckAndGetRandomMulti("success_multi", [&](int m) {
        multi = m;
        // The multiplier is 0 when no advert was watched, so only a positive one pays. Here 5 * 7
        // = 35.
        if (m > 0) Player()->AddDiamonds(5 * m, "pass", "none", 0, true);
    });
    // The first draw picks a band and the second a value inside it, both within the request. The
    // prize is thus fixed before the advert starts, and the spin only displays it.
    ASSERT_EQ(draws.asked.size(), 2u) << "drawn before the advert";
    EXPECT_EQ(draws.asked[0], std::make_pair(0, 99));
    EXPECT_EQ(draws.asked[1], std::make_pair(5, 7));

    PlayAdvert(false);
    Wait(0.6);
    auto* spin = TopDialog<LuckySpinComponent>();
    ASSERT_NE(spin, nullptr) << "the lucky spin shows the value";
    EXPECT_EQ(spin->range, Constant::MultiClaimRange);
    // The spin is already open, but the caller must not hear the value before it has come to rest.
    EXPECT_FALSE(multi.has_value());
    // Long enough for the spin to finish, close itself and call back; no button is pressed.
    Wait(3.8);
    EXPECT_EQ(multi, 7);
    EXPECT_EQ(Player()->GetDiamonds(), before + 35);
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
}

TEST_F(EconomyTest, WatchedRandomDiamondsShowTheSpinThenTheRewardAndGrantNothingThemselves) {
    ScriptedRandom draws;
    draws.answers = {60, 73};   // 60 falls in the third band (61..80)
    GameMan::Instance()->random = draws.Source();
    AdvertReady(true);
    const int before = Player()->GetDiamonds();
    std::optional<int> amount;
    Store()->CheckAndGetRandomDiamonds("success_diamonds", [&](int a) { amount = a; });
    // The band chosen by the first draw sets the limits of the second: 60 leads to 61..80, from
    // which 73 is taken.
    EXPECT_EQ(draws.asked.at(1), std::make_pair(61, 80));

    PlayAdvert(false);
    // 0.6 s for the advert decision, then 3.8 s for the spin.
    Wait(0.6 + 3.8);
    auto* reward = TopDialog<GetItemComponent>();
    ASSERT_NE(reward, nullptr) << "the reward dialog follows the spin";
    EXPECT_EQ(Label(reward->itemCount), "+73");
    EXPECT_EQ(reward->itemImage->sprite, Utils::GetSpriteFrame("UI", "diamond", false));
    // The value is on screen, but the callback waits for the reward dialog to be closed.
    EXPECT_FALSE(amount.has_value());

    reward->OkClicked();
    EXPECT_EQ(amount, 73);
    EXPECT_EQ(Player()->GetDiamonds(), before) << "the caller adds the diamonds";
}

TEST_F(EconomyTest, RandomFormsWithoutAWatchedAdvertCallBackZeroAndOpenNoSpin) {
    // The first pass has no advert at hand, the second has one that gets skipped; both must end in
    // 0.
    for (bool ready : {false, true}) {
        AdvertReady(ready);
        std::vector<int> heard;
        Store()->CheckAndGetRandomDiamonds("success_diamonds", [&](int a) { heard.push_back(a); });
        Store()->CheckAndGetRandomMulti("success_multi", [&](int m) { heard.push_back(m); });
        if (ready) {
            PlayAdvert(/*skipped=*/true);   // answers the second request; the first was replaced
            Wait(0.6);
            EXPECT_EQ(heard, std::vector<int>{0}) << "skipped advert";
        } else {
            // Both requests are answered within the call itself, so neither replaces the other and
            // two zeros arrive.
            EXPECT_EQ(heard, (std::vector<int>{0, 0})) << "no advert";
        }
        // Gives a spin that opens late the time to appear before the check for dialogs.
        Wait(0.5);
        EXPECT_FALSE(DialogManager::Instance()->HasDialog());
    }
}
