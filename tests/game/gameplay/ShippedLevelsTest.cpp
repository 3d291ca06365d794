/*
 * Proves levels by playing their solution lines through LevelValidator and reading the verdict and
 * the reason it gives. The shipped levels must all be won without the player's record or the win
 * count changing. The other tests feed it levels spoilt in one respect each and look for the
 * matching words in the reason. Configurations are copied before they are changed.
 */
#include "game/config/ConfigMan.h"
#include "game/gameplay/LevelValidator.h"
#include "game/player/PlayerMan.h"
#include "tests/game/gameplay/GameplayFixture.h"

#include <sstream>

TEST_F(GameplayTest, EveryShippedLevelIsWonByItsSolutionLines) {
    auto results = LevelValidator::ValidateAll();
    // Without a least number of results, an empty list would pass the loop below unnoticed.
    ASSERT_GE(results.size(), 5u);
    EXPECT_EQ(PlayerMan::Instance()->GetLevel(), 1) << "the game flow books nothing for a proof";
    EXPECT_EQ(Wins(), 0);
    for (const auto& r : results) EXPECT_TRUE(r.won) << "Level " << r.id << ": " << r.reason;
    std::ostringstream out;
    EXPECT_TRUE(LevelValidator::Report(results, out)) << out.str();
    EXPECT_NE(out.str().find("Level 01: won"), std::string::npos);
}

TEST_F(GameplayTest, TheValidatorSaysWhyASolutionFails) {
    ConfigMan::Instance()->Reload();
    LevelConfig level = *ConfigMan::Instance()->GetLevelConfig(2, LevelListType_Normal, "a");
    struct Case {
        const char* what;
        std::vector<PointPos> points;
        const char* reason;
    };
    // The true ends of the first solution line are reused, so a case fails for its route or its
    // start alone.
    const PointPos tap = level.lineHints[0].points.front(), tub = level.lineHints[0].points.back();
    const Case cases[] = {
        {"straight through the wall", {tap, {0.75f, 1.5f}, {0.75f, 0.8f}, {0.75f, 0}, {0.75f, -1.0f}, {0.75f, -2.5f}, tub},
         "ends on no free port"},
        {"starting off every port", {{-3, 4}, tub}, "does not start on a free port"},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh copy, and its single line replaces all the solution lines of
        // the level.
        LevelConfig broken = level;
        broken.lineHints = {LineHint{c.points, 1, false}};
        LevelValidation v = LevelValidator::ValidateLevel(broken);
        EXPECT_FALSE(v.won) << c.what;
        EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.what << ": " << v.reason;
    }
    LevelConfig missing;
    missing.id = 999;
    // The lines are real ones, so the unknown id is what the reason has to name.
    missing.lineHints = level.lineHints;
    EXPECT_NE(LevelValidator::ValidateLevel(missing).reason.find("Level 999"), std::string::npos);
}

TEST_F(GameplayTest, TheValidatorReportsADryTarget) {
    LevelConfig config;
    config.id = 1;
    // Tap to tap and tub to tub: every port joined, no water reaches a tub.
    MireloGameScene::templateToLoad = TestLevel("Pairs");
    // The level is opened here only to read where its ports lie; the validator is then given the
    // same template to play.
    ASSERT_NE(Play("Pairs"), nullptr);
    auto at = [](Vec2 p) { return PointPos(p.x, p.y); };
    config.lineHints = {LineHint{{at(PortOf("Tap A")), at(PortOf("Tap B"))}, 1, false},
                        LineHint{{at(PortOf("Tub A")), at(PortOf("Tub B"))}, 2, false}};
    for (auto& h : config.lineHints) {   // a point a step, as a finger moves
        std::vector<PointPos> dense;
        PointPos a = h.points[0], b = h.points[1];
        // Both ends are included: i / 20 runs from 0 to 1 and gives 21 points.
        for (int i = 0; i <= 20; ++i) dense.push_back({a.x + (b.x - a.x) * i / 20.f, a.y + (b.y - a.y) * i / 20.f});
        h.points = dense;
    }
    LevelValidation v = LevelValidator::ValidateLevel(config, TestLevel("Pairs"));
    EXPECT_FALSE(v.won);
    EXPECT_NE(v.reason.find("no water reached Tub B, Tub A"), std::string::npos) << v.reason;
}
