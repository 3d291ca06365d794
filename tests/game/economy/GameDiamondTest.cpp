/*
 * Checks when a node carrying GameDiamond stays active, given the player's level, the level being
 * played and the try flag. With the player at level 4, playing 4 shows it, playing 2 hides it, and
 * playing 2 as a try shows it again.
 */
#include "tests/game/economy/EconomyFixture.h"

#include "game/economy/GameDiamond.h"
#include "game/gameplay/GameMan.h"

namespace {

struct MarkerCase {
    const char* name;
    int playerLevel;
    int playing;
    bool tryLevel;
    bool shown;
};

class GameDiamondMarker : public EconomyTest, public ::testing::WithParamInterface<MarkerCase> {};

}  // namespace

TEST_P(GameDiamondMarker, ShowsOnlyWhileTheLevelStillPaysItsReward) {
    const MarkerCase& c = GetParam();
    Player()->ForceSetLevel(c.playerLevel);
    LevelConfig playing;
    playing.id = c.playing;
    GameMan::Instance()->SetLevelConfig(playing);
    GameMan::Instance()->tryLevel = c.tryLevel;

    // No frame runs before the check, so the marker must settle its visibility while it is being
    // added; the level state has to be in place first.
    Node* marker = Node::Create("GameDiamond");
    marker->AddComponent<GameDiamond>();
    EXPECT_EQ(marker->ActiveSelf(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Levels, GameDiamondMarker,
                         ::testing::Values(MarkerCase{"FrontierLevel", 4, 4, false, true},
                                           MarkerCase{"LevelWonBefore", 4, 2, false, false},
                                           MarkerCase{"TryOut", 4, 2, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });
