// The replay step {"clock": seconds} moves the game's wall clock, so a replay can pace interstitials
// and come back for the daily bonus without waiting; game time does not move, and a new boot starts
// on the real clock again.
#include "engine/core/Time.h"
#include "game/frame/Clock.h"
#include "game/services/AdsManager.h"
#include "game/services/AdsPlace.h"
#include "tests/game/TestGame.h"

namespace {

class ReplayClock : public TestGame {};

TEST_F(ReplayClock, TheClockStepMovesTheWallClockAndPacesInterstitials) {
    Bridge()->SetAnswer("isInterstitialAdReady", 1);
    AdsManager* ads = AdsManager::Instance();
    ads->Init(30);
    EXPECT_FALSE(ads->ShowInterstitial(AdsPlace_Pass)) << "30 s of pacing from the start";

    const int64_t wall = Clock::GetCurrentTime();
    const double gameTime = Time::time;
    Replay(R"({"clock": 31})");
    EXPECT_GE(Clock::GetCurrentTime() - wall, 31'000);
    EXPECT_LT(Clock::GetCurrentTime() - wall, 36'000);
    EXPECT_EQ(Time::time, gameTime);
    EXPECT_TRUE(ads->ShowInterstitial(AdsPlace_Pass));

    std::string error;
    EXPECT_FALSE(ReplayDriver::RunStep(Json::parse(R"({"clock": "a day"})"), dumps, error));
    EXPECT_EQ(error, "\"clock\" needs seconds");

    Replay(R"({"clock": 86400})");
    Boot();
    EXPECT_LT(Clock::GetCurrentTime() - wall, 60'000) << "a new boot is back on the real clock";
}

}  // namespace
