/*
 * Tests the fixed game values and the weighted draw built on them. A draw takes two random
 * numbers: the first, from 0 to 99, chooses a band by running chance, and the second chooses a
 * value inside that band. Most draws are steered by a scripted source that also records the ranges
 * it was asked for, and one test uses the real random numbers. The last tests compare the colours
 * with 8-bit values and check that deployment values follow the environment.
 */
#include "engine/platform/Settings.h"
#include "game/config/AppConstant.h"
#include "game/config/Constant.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <set>
#include <utility>
#include <vector>

namespace {

// Answers the band draw with `r`, then the value draw with the band's lowest value, and records
// every range it was asked for.
struct ScriptedRandom {
    // The answer to the first request, which is the draw that selects the band.
    int r = 0;
    std::vector<std::pair<int, int>> asked;
    // The returned function keeps a pointer to this object, so the object must outlive it. The
    // record of requests is never emptied, so each draw under test needs a new object.
    Constant::RandomRange Source() {
        return [this](int lowest, int highest) {
            asked.emplace_back(lowest, highest);
            // The request has just been recorded, so a size of 1 means this is the first one.
            // Later requests get their lowest value, which makes the result equal to the start of
            // the band.
            return asked.size() == 1 ? r : lowest;
        };
    }
};

using Odds = std::vector<Constant::OddsRow>;

}  // namespace

TEST(Constant, OddsDrawPicksTheBandWhoseRunningChanceFirstExceedsTheDraw) {
    // Copied into vectors so that tables of different lengths fit the one type the cases refer to.
    const Odds diamonds(Constant::MultiDiamondsPossibility.begin(), Constant::MultiDiamondsPossibility.end());
    const Odds claim(Constant::MultiClaimPossibility.begin(), Constant::MultiClaimPossibility.end());
    const Odds balls(Constant::MultiBallsPossibility.begin(), Constant::MultiBallsPossibility.end());
    // The chances run up to 30 and then 60, so draws from 60 to 99 lie in no band; they go to the
    // first one, which is why r=60 expects 1 to 2.
    const Odds short_{{1, 2, 30}, {5, 6, 30}};  // chances short of 100
    struct Case { const char* name; const Odds& table; int r; int lowest; int highest; };
    // The diamond bands end at running totals 10, 50, 85 and 100, and the draws sit on both sides
    // of each edge: 9 is still in 21 to 40, while 10 already belongs to 41 to 60.
    const Case cases[] = {
        {"diamonds", diamonds, 0, 21, 40},   {"diamonds", diamonds, 9, 21, 40},   {"diamonds", diamonds, 10, 41, 60},
        {"diamonds", diamonds, 49, 41, 60},  {"diamonds", diamonds, 50, 61, 80},  {"diamonds", diamonds, 84, 61, 80},
        {"diamonds", diamonds, 85, 81, 100}, {"diamonds", diamonds, 99, 81, 100}, {"claim", claim, 9, 5, 7},
        {"claim", claim, 10, 8, 10},         {"claim", claim, 59, 11, 13},        {"claim", claim, 89, 14, 16},
        {"claim", claim, 99, 17, 20},        {"balls", balls, 0, 3, 10},          {"balls", balls, 99, 3, 10},
        {"short", short_, 29, 1, 2},         {"short", short_, 30, 5, 6},         {"short", short_, 60, 1, 2},
        {"short", short_, 99, 1, 2},
    };
    for (const Case& c : cases) {
        ScriptedRandom random;
        random.r = c.r;
        EXPECT_EQ(Constant::DrawFromOdds(c.table, random.Source()), c.lowest) << c.name << " r=" << c.r;
        // Exactly two requests per draw; the check is fatal because both entries are read next.
        ASSERT_EQ(random.asked.size(), 2u) << c.name << " r=" << c.r;
        // Both ends belong to the range, so there are 100 equally placed outcomes to match chances
        // given in percent.
        EXPECT_EQ(random.asked[0], std::make_pair(0, 99));
        EXPECT_EQ(random.asked[1], std::make_pair(c.lowest, c.highest)) << c.name << " r=" << c.r;
    }
}

// With no band to choose from the result is 0, and the random source isn't touched at all.
TEST(Constant, AnEmptyOddsTableDrawsNothing) {
    ScriptedRandom random;
    EXPECT_EQ(Constant::DrawFromOdds({}, random.Source()), 0);
    EXPECT_TRUE(random.asked.empty());
}

TEST(Constant, TheGamesOwnRandomStaysInsideTheTableAndReachesEveryBand) {
    std::set<int> bands;
    // The rarest diamond band has a chance of 10 in 100, so missing it in 4000 draws is
    // practically impossible and the test doesn't depend on luck.
    for (int i = 0; i < 4000; ++i) {
        const int value = Constant::DrawFromOdds(Constant::MultiDiamondsPossibility);
        // The first row's low end and the last row's high end are the limits of the whole table
        // only because its bands are listed in rising order.
        ASSERT_GE(value, Constant::MultiDiamondsPossibility.front()[0]);
        ASSERT_LE(value, Constant::MultiDiamondsPossibility.back()[1]);
        // Maps each band to one number: 21 to 40 gives 1, 41 to 60 gives 2, 61 to 80 gives 3 and
        // 81 to 100 gives 4. One is subtracted first so that 40 stays with 21.
        bands.insert((value - 1) / 20);
        const int multi = Constant::DrawFromOdds(Constant::MultiClaimPossibility);
        ASSERT_GE(multi, Constant::MultiClaimRange[0]);
        ASSERT_LE(multi, Constant::MultiClaimRange[1]);
    }
    EXPECT_EQ(bands.size(), 4u);
}

// Below 100 the leftover draws would fall to the first band and make it likelier than its row
// says; above 100 the last rows would lose part of their chance.
TEST(Constant, EveryOddsTableAddsUpToOneHundred) {
    // A generic lambda, so it takes each table in whatever container type it has. The third number
    // of a row is its chance.
    const auto sum = [](const auto& table) {
        return std::accumulate(table.begin(), table.end(), 0, [](int s, const Constant::OddsRow& row) { return s + row[2]; });
    };
    EXPECT_EQ(sum(Constant::MultiDiamondsPossibility), 100);
    EXPECT_EQ(sum(Constant::MultiClaimPossibility), 100);
    EXPECT_EQ(sum(Constant::MultiBallsPossibility), 100);
}

TEST(Constant, ColoursMatchTheirEightBitValues) {
    struct Case { const char* name; Color color; int r, g, b; };
    for (const Case& c : {Case{"Water", Constant::WaterColor, 0, 149, 241}, Case{"Hint", Constant::HintColor, 58, 252, 122},
                          Case{"Dot", Constant::DotColor, 61, 43, 99}, Case{"DarkDot", Constant::DarkDotColor, 240, 233, 255},
                          Case{"Dark", Constant::DarkColor, 244, 244, 244},
                          Case{"DefaultWall", Constant::DefaultWallColor, 77, 112, 250}}) {
        // The colours are stored as fractions, so they are scaled back and rounded before
        // comparing; 149 / 255 times 255 may miss 149 by a tiny amount.
        EXPECT_EQ(std::lround(c.color.r * 255), c.r) << c.name;
        EXPECT_EQ(std::lround(c.color.g * 255), c.g) << c.name;
        EXPECT_EQ(std::lround(c.color.b * 255), c.b) << c.name;
        EXPECT_EQ(c.color.a, 1.0f) << c.name;
    }
}

TEST(AppConstant, DeploymentValuesComeFromTheSettings) {
    // Loaded before the variables are set, so the checks also show that the getters see an
    // environment that changed after the load.
    ASSERT_TRUE(Settings::Load(MIRELO_RESOURCE_DIR, ""));
    ScopedEnv mail("MIRELO_SUPPORT_EMAIL", "help@example.test");
    ScopedEnv package("MIRELO_PACKAGE_ID", "test.package");
    ScopedEnv cross("MIRELO_PROMOTION_LIST_URL", "https://example.test/cross.json");
    ScopedEnv share("MIRELO_SHARE_PAGE_URL", "https://example.test/share");
    EXPECT_EQ(AppConstant::FeedBackEmail(), "help@example.test");
    EXPECT_EQ(AppConstant::PackageName(), "test.package");
    EXPECT_EQ(AppConstant::CrossUrl(), "https://example.test/cross.json");
    EXPECT_EQ(Constant::ShareUrl(), "https://example.test/share");
}
