// The decoy levels mean their tempting wrong pairing to fail: the tap drawn to the near target leaves
// the pipes in a dry loop. WrongPairings.json holds those drawings (written by tools/levels/levels.py
// wrong); here the game plays them through the touch path.
#include "engine/platform/Json.h"
#include "game/config/ConfigMan.h"
#include "game/config/LevelConfig.h"
#include "game/gameplay/LevelValidator.h"
#include "tests/game/TestGame.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
std::vector<LevelConfig> WrongPairings() {
    std::ifstream in(std::filesystem::path(MIRELO_SOURCE_DIR) / "tests/game/levels/WrongPairings.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<LevelConfig> drawings;
    std::string error;
    if (!FromJsonText(text.str(), drawings, &error)) ADD_FAILURE() << "WrongPairings.json: " << error;
    return drawings;
}
}  // namespace

class DecoyLevels : public TestGame {};

TEST_F(DecoyLevels, TheTemptingWrongPairingJoinsEveryPortAndLeavesATargetDry) {
    std::vector<LevelConfig> drawings = WrongPairings();
    ASSERT_FALSE(drawings.empty());
    ConfigMan* tables = ConfigMan::Instance();
    if (tables->levelConfigs.empty()) tables->Reload();
    for (const LevelConfig& wrong : drawings) {
        auto shipped = tables->GetLevelConfig(wrong.id, LevelListType_Normal, "a");
        ASSERT_TRUE(shipped) << "level " << wrong.id;
        LevelConfig played = *shipped;
        played.lineHints = wrong.lineHints;
        LevelValidation v = LevelValidator::ValidateLevel(played);
        EXPECT_FALSE(v.won) << "level " << wrong.id;
        // Every line was drawn and the water ran: the failure is a dry target, not a refused line.
        EXPECT_EQ(v.reason.rfind("no water reached", 0), 0u) << "level " << wrong.id << ": " << v.reason;
    }
}
