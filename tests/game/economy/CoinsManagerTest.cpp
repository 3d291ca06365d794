/*
 * Sends coins from one fixed point to another and checks by frame number when the first and the
 * last one land. Prepare builds a manager with a set number of coins, and Fly starts a flight and
 * steps the engine one frame at a time so that the callbacks can note when they ran. Coins leave
 * 0.04 s apart and travel for 0.4 s, and the expected frames follow from that.
 */
#include "tests/game/economy/EconomyFixture.h"

#include "engine/resources/Resources.h"
#include "game/economy/CoinsManager.h"

namespace {

class CoinFlight : public EconomyTest {
protected:
    CoinsManager* Prepare(int coins) {
        dialog = Node::Create("Dialog", canvas);
        auto* manager = dialog->AddComponent<CoinsManager>();
        manager->Init(coins, dialog, Resources::LoadPrefab("Mirelo/Prefabs/Diamond"));
        return manager;
    }
    // Runs frames until both ends were reported (or 2 s), noting the frame of each.
    void Fly(CoinsManager* coins, int amount) {
        coins->AddCoins(start, target, amount, [this] { firstFrame = frame; }, [this] { lastFrame = frame; });
        // A lastFrame of -1 means the end wasn't reported yet. The counter is set before the frame
        // runs, so a callback notes the frame it runs in.
        for (frame = 1; frame <= 120 && lastFrame < 0; ++frame) App::RunFrames(1);
    }

    Node* dialog = nullptr;
    Vec3 start{-100, -200, 0};
    Vec3 target{150, 400, 0};
    int frame = 0, firstFrame = -1, lastFrame = -1;
};

}  // namespace

TEST_F(CoinFlight, TheLastOfTenCoinsLandsAfterSeventySixHundredths) {
    CoinsManager* coins = Prepare(10);
    ASSERT_EQ(coins->coinsQueue.size(), 10u);
    Fly(coins, 10);
    // 0.4 s is frame 24 and 0.76 s falls within frame 46 (0.7667 s) at 60 frames a second.
    EXPECT_NEAR(firstFrame, 24, 1);
    // The tenth coin leaves at 9 × 0.04 = 0.36 s and travels 0.4 s.
    EXPECT_EQ(lastFrame, 46);
    EXPECT_EQ(coins->count, 10);
    EXPECT_EQ(coins->coinsQueue.size(), 10u) << "every coin is back in the queue";
    for (Node* coin : dialog->Children()) {
        EXPECT_FALSE(coin->ActiveSelf());
        EXPECT_NEAR(coin->GetPosition().x, target.x, 0.01);
        EXPECT_NEAR(coin->GetPosition().y, target.y, 0.01);
    }
}

TEST_F(CoinFlight, CoinsShowOnlyWhenTheirTurnComes) {
    CoinsManager* coins = Prepare(10);
    coins->AddCoins(start, target, 10, nullptr, nullptr);
    // They leave at 0, 0.04 and 0.08 s; the fourth would follow at 0.12 s.
    App::RunFrames(6);   // 0.1 s: coins 0, 1 and 2 have left
    int shown = 0;
    for (Node* coin : dialog->Children()) shown += coin->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3);
}

TEST_F(CoinFlight, AFlightLargerThanThePreparedCoinsEndsWithTheLastCoinSent) {
    CoinsManager* coins = Prepare(3);
    Fly(coins, 10);
    EXPECT_NEAR(firstFrame, 24, 1);
    EXPECT_NEAR(lastFrame, 29, 1) << "the third coin lands at 0.48 s";
    EXPECT_EQ(coins->count, 3);
}

TEST_F(CoinFlight, AFlightWithNoCoinReportsBothEndsAtOnce) {
    CoinsManager* coins = Prepare(0);
    bool started = false, ended = false;
    // No frame runs before the checks, so both callbacks have to come from inside AddCoins.
    coins->AddCoins(start, target, 10, [&] { started = true; }, [&] { ended = true; });
    EXPECT_TRUE(started);
    EXPECT_TRUE(ended);
}
