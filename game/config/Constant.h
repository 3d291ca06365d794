#pragma once
// The numbers, odds and colours of gameplay and economy.
#include "engine/core/Math.h"

#include <array>
#include <functional>
#include <span>
#include <string>

class Constant {
public:
    // One outcome band of an odds table: lowest value, highest value (both inclusive), chance in percent.
    using OddsRow = std::array<int, 3>;
    // A uniform integer from `lowest` to `highest`, both inclusive.
    using RandomRange = std::function<int(int lowest, int highest)>;

    static constexpr std::array<OddsRow, 4> MultiDiamondsPossibility{{{21, 40, 10}, {41, 60, 40}, {61, 80, 35}, {81, 100, 15}}};
    static constexpr std::array<OddsRow, 5> MultiClaimPossibility{{{5, 7, 10}, {8, 10, 20}, {11, 13, 30}, {14, 16, 30}, {17, 20, 10}}};
    static constexpr std::array<OddsRow, 1> MultiBallsPossibility{{{3, 10, 100}}};
    static constexpr std::array<int, 2> MultiClaimRange{5, 20};
    static constexpr std::array<int, 2> MultiDiamondsRange{20, 100};
    static constexpr std::array<int, 2> MultiBallsRange{3, 10};
    static constexpr Color DefaultWallColor{0.3019608f, 0.4392157f, 0.98039216f, 1};
    // Address of the share page: a deployment setting ("share_page_url").
    static std::string ShareUrl();
    static constexpr Color DarkColor{0.95686275f, 0.95686275f, 0.95686275f, 1};
    static constexpr Color DarkDotColor{0.9411765f, 0.9137255f, 1, 1};
    static constexpr Color DotColor{0.23921569f, 0.16862746f, 0.3882353f, 1};
    static constexpr Color WaterColor{0, 0.58431375f, 0.94509804f, 1};
    static constexpr Color HintColor{0.22745098f, 0.9882353f, 0.47843137f, 1};
    // The level editor's grid sizes, one (width, height) row per size.
    static constexpr std::array<std::array<int, 2>, 1> BrickSize{{{36, 64}}};
    static constexpr int ItemCostDiamonds = 200;
    static constexpr int ReviveCostDiamonds = 200;
    static constexpr int StageBackCostDiamonds = 200;
    static constexpr int BallCostDiamonds = 30;
    static constexpr int MaxEnergy = 5;
    static constexpr int AddEnergyIntervalInSecs = 1800;
    static inline const std::string UpdateEnergy = "UpdateEnergy";
    static constexpr int UnlimitedEnergyLevel = 10;
    static constexpr int WatchAdsGetEnergyCount = 1;
    static constexpr int EnergyCostDiamonds = 200;
    static constexpr int UnlimitedEnergyTimeInSecs = 30000;
    static constexpr int ApiVersion = 0;
    static constexpr int ChallengeUnlockLevel = 6;
    static constexpr float BeeMass = 0.3f;

    // Draws from an odds table: r uniform in 0..99 picks the first band whose running chance sum
    // exceeds r, then a value uniform in that band. Chances adding up to less than 100 fall back to
    // the first band; an empty table gives 0. `random` defaults to the game's own generator.
    static int DrawFromOdds(std::span<const OddsRow> table, const RandomRange& random = {});
    static RandomRange DefaultRandom();
};
