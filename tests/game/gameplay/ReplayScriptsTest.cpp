// The replay scripts of tests/data/replays/, played on the whole game from its first scene (or
// from the level a script is written for), as `mirelo --replay` plays them.
#include "tests/game/gameplay/SceneFixture.h"

#include <algorithm>
#include <vector>

namespace {

class ReplayScriptsTest : public SceneTest {
protected:
    // A dump without a dialogs list counts as showing none. Otherwise the name must equal a whole
    // entry, so a longer name that merely contains it does not match.
    static bool HasDialog(const Json& dump, const std::string& name) {
        if (!dump.contains("dialogs")) return false;
        const Json& d = dump["dialogs"];
        return std::find(d.begin(), d.end(), Json(name)) != d.end();
    }
};

TEST_F(ReplayScriptsTest, PlayFromTheStartScreenAndWinLevelOne) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(kFirstScene));
    const auto dumps = RunReplayScript("win_level_1.jsonl");
    const Json& won = Dump(dumps, "level 1 won");
    // Stops the test here if the script left no such dump, before the nested player and game
    // entries are read.
    ASSERT_TRUE(won.is_object());
    EXPECT_EQ(won.value("scene", std::string()), "GameScene");
    EXPECT_EQ(won.value("gameStep", 0), GameStep_Win);
    // The win is booked while the game scene still shows it: the player's record and the game flow
    // both stand at level 2 already.
    EXPECT_EQ(won["player"].value("level", 0), 2);
    EXPECT_EQ(won["game"].value("currentLevel", 0), 2);
    EXPECT_TRUE(HasDialog(won, "SuccessView")) << won.dump();
}

TEST_F(ReplayScriptsTest, ThreeFailuresOfALevelBringTheSkipThatMovesThePlayerOn) {
    ASSERT_NE(Open(4), nullptr);
    const auto dumps = RunReplayScript("skip_after_three_failures.jsonl");
    int failures = 0;
    for (const char* label : {"failed once", "failed twice", "failed three times"}) {
        const Json& d = Dump(dumps, label);
        // The counter goes up within the check, so the three labels expect 1, 2 and 3 in turn.
        EXPECT_EQ(d["game"].value("failCount", 0), ++failures) << label;
        EXPECT_EQ(d.value("gameStep", 0), GameStep_Draw) << label << ": the level started again";
    }
    const Json& skipped = Dump(dumps, "skipped");
    EXPECT_EQ(skipped["player"].value("level", 0), 5);
    EXPECT_EQ(skipped["game"].value("currentLevel", 0), 5);
    // The default is -1 so that a dump lacking failCount cannot pass for a count reset to 0.
    EXPECT_EQ(skipped["game"].value("failCount", -1), 0);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Scene()->config.id, 5);
}

}  // namespace
