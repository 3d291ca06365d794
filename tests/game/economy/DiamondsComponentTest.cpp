/*
 * Checks that the diamond label counts from the old balance to the new one, in a time that depends
 * on the size of the change and without leaving the range between the two. The tests change the
 * player's balance, run frames and read the label, while the counter hears of changes through the
 * "UpdateDiamonds" event. They also cover the label while another game is selected, and the end of
 * listening once the counter is destroyed.
 */
#include "tests/game/economy/EconomyFixture.h"

#include "engine/resources/Resources.h"
#include "game/economy/DiamondsComponent.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/player/AppsMan.h"

namespace {

struct CountCase {
    int delta;
    float seconds;
};

class DiamondCounter : public EconomyTest, public ::testing::WithParamInterface<CountCase> {
protected:
    DiamondsComponent* MakeCounter() {
        Node* view = Resources::Instantiate("Mirelo/Prefabs/DiamondsCounter", canvas);
        App::RunFrames(1);   // set up before its first frame
        return view ? view->GetComponent<DiamondsComponent>() : nullptr;
    }
};

}  // namespace

TEST_P(DiamondCounter, CountsToTheNewBalanceInItsTime) {
    const CountCase c = GetParam();
    // Has to come before the counter is made: with another game selected the label shows 0 instead
    // of the balance.
    AppsMan::Instance()->SelectApp(AppName_Mirelo);
    // Leaves room for the spending case, which goes from 1000 down to 700.
    Player()->AddDiamonds(1000);
    DiamondsComponent* counter = MakeCounter();
    ASSERT_NE(counter, nullptr);
    const int before = Player()->GetDiamonds();
    EXPECT_EQ(counter->lblDiamond->text, std::to_string(before));

    Player()->AddDiamonds(c.delta);
    const std::string target = std::to_string(before + c.delta);
    int frames = 0;
    std::vector<int> seen;
    // The 120 frames are a limit of two seconds, so a label that never arrives fails the test
    // instead of hanging it.
    while (counter->lblDiamond->text != target && frames < 120) {
        App::RunFrames(1);
        ++frames;
        seen.push_back(std::stoi(counter->lblDiamond->text));
    }
    EXPECT_NEAR(frames, c.seconds * 60, 1) << "delta " << c.delta;
    // The lower bound is the new balance when spending and the old one when gaining, hence min and
    // max.
    for (int v : seen) {
        EXPECT_GE(v, std::min(before, before + c.delta));
        EXPECT_LE(v, std::max(before, before + c.delta));
    }
    App::RunFrames(30);
    EXPECT_EQ(counter->lblDiamond->text, target) << "stays on the balance";
}

// The gains sit on both sides of each change in duration: 3 takes 0.3 s and 4 takes 0.4 s, 9 takes
// 0.4 s and 10 takes 0.8 s. Spending 300 takes only 0.3 s, so size matters for gains alone.
INSTANTIATE_TEST_SUITE_P(Durations, DiamondCounter,
                         ::testing::Values(CountCase{-300, 0.3f}, CountCase{3, 0.3f}, CountCase{4, 0.4f}, CountCase{5, 0.4f},
                                           CountCase{9, 0.4f}, CountCase{10, 0.8f}, CountCase{50, 0.8f}),
                         [](const auto& info) {
                             // Test names can't hold a minus sign, so the direction becomes a
                             // word: -300 gives Spend300.
                             const int d = info.param.delta;
                             return (d < 0 ? "Spend" : "Gain") + std::to_string(d < 0 ? -d : d);
                         });

TEST_F(EconomyTest, TheDiamondCounterShowsZeroWhileAnotherGameIsSelected) {
    Node* view = Resources::Instantiate("Mirelo/Prefabs/DiamondsCounter", canvas);
    ASSERT_NE(view, nullptr);
    App::RunFrames(1);
    EXPECT_EQ(view->GetComponent<DiamondsComponent>()->lblDiamond->text, "0");
}

TEST_F(EconomyTest, ARemovedDiamondCounterStopsListening) {
    Node* view = Resources::Instantiate("Mirelo/Prefabs/DiamondsCounter", canvas);
    ASSERT_NE(view, nullptr);
    App::RunFrames(1);
    // Taken once the counter is listening and compared by difference, so other listeners to the
    // same event don't matter.
    const int listening = TTEventDispatcher::Instance()->ListenerCount("UpdateDiamonds");
    DestroyImmediate(view);
    EXPECT_EQ(TTEventDispatcher::Instance()->ListenerCount("UpdateDiamonds"), listening - 1);
    Player()->AddDiamonds(20);   // nothing left to reach
    App::RunFrames(2);
}
