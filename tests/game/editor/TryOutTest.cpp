// A level maker's round trip: paint a small level in the editor, try it in the game scene, win it,
// come back with the level and its drawn lines, save it, and export it as a level of the game that
// the level validation and the level tool accept.
#include "engine/resources/Resources.h"
#include "game/editor/LevelExport.h"
#include "game/gameplay/BrickLevel.h"
#include "game/gameplay/LevelValidator.h"
#include "tests/game/editor/EditorFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
std::string Point(Vec2 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; }
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

class TryOutTest : public EditorTest {
protected:
    // A tap high up, a straight pipe in the middle and a bathtub low down, all on column 17. On the
    // board: the tap's port at (0.05, 3.25), the pipe's at (-0.82, 0.1) and (0.62, 0.1), the tub's
    // at (0.52, -4.08).
    void PaintSmallLevel() {
        struct Step {
            int paletteIndex;
            BrickPos cell;
        };
        for (const Step& s : {Step{0, {17, 50}}, Step{1, {17, 32}}, Step{4, {17, 12}}}) {
            Replay(R"({"press": "EditorBrick.OnBrickClicked", "index": )" + std::to_string(s.paletteIndex) + "}");
            Replay(R"({"down": )" + Point(CellPoint(s.cell)) + "}\n" + R"({"up": )" + Point(CellPoint(s.cell)) + "}");
        }
    }
    // Tries the painted level, joins tap to pipe and pipe to tub, and waits for the water.
    void TryAndWin() {
        Replay(R"({"press": "EditorScene.OnTryClicked"})" "\n" R"({"frames": 2})");
        ASSERT_NE(Scene(), nullptr) << "the game scene plays the painted level";
        ASSERT_EQ(Scene()->pipePorts.size(), 4u);
        ASSERT_EQ(Scene()->startPorts.size(), 1u);
        ASSERT_EQ(Scene()->finishPorts.size(), 1u);
        Replay(R"({"drag": [[0.05, 3.25], [-0.82, 0.1]], "step": 0.1})" "\n"
               R"({"drag": [[0.62, 0.1], [0.52, -4.08]], "step": 0.1})");
        RunWater();
        ASSERT_EQ(Scene()->gameStep, GameStep_Win);
        App::RunSeconds(MireloGameScene::kWinAdsDelay + MireloGameScene::kWinDialogDelay + 0.2);
        ASSERT_EQ(NoticeText(), "You win");
        Replay(R"({"press": "NoticeComponent.OkClicked"})" "\n" R"({"press": "MireloGameScene.BackClicked"})" "\n"
               R"({"wait": 0.4})");
        ASSERT_NE(Editor(), nullptr) << "back in the editor";
    }
    const std::vector<Placed> painted{{17, 50, TapPiece}, {17, 32, Pipe2}, {17, 12, Bathtub}};
};

TEST_F(TryOutTest, APaintedLevelIsTriedWonAndComesBackWhole) {
    PaintSmallLevel();
    ASSERT_EQ(Bricks(), painted);
    EXPECT_EQ(HintLabel(), "No Hint");
    const int id = Level().currentLevelId;
    EXPECT_EQ(id, MaxLevel() + 1) << "a new level takes the next number";
    TryAndWin();

    EXPECT_EQ(Bricks(), painted);
    EXPECT_EQ(Level().currentLevelId, id);
    EXPECT_EQ(FieldText(), std::to_string(id));
    ASSERT_EQ(Level().lineHints.size(), 2u) << "the lines that won come back as the solution";
    EXPECT_EQ(HintLabel(), "Have Hint");
    EXPECT_EQ(Level().lineHints[0].id, 1);
    EXPECT_NEAR(Level().lineHints[0].points.front().x, 0.05f, 0.01f);
    EXPECT_NEAR(Level().lineHints[1].points.back().y, -4.08f, 0.31f);
    EXPECT_EQ(Editor()->currentBrickNodes.size(), 3u);

    // Saved: the level joins the table the upload sends.
    Replay(R"({"press": "EditorScene.OnSaveClicked"})");
    const LevelConfig* saved = ConfigMan::Instance()->GetLevelConfig(id, LevelListType_Normal, "");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->bricks.size(), 3u);
    EXPECT_EQ(saved->lineHints.size(), 2u);
    EXPECT_NE(GameMan::GetLevelConfigs(ConfigMan::Instance()->levelConfigs).find("\"bricks\":[{\"x\":17,\"y\":50,\"id\":1"),
              std::string::npos);
}

TEST_F(TryOutTest, TheBoardOfAPaintedLevelIsTheGridLaidOverTheGameBoard) {
    LevelConfig level;
    level.id = 60;
    level.bricks = {{0, 0, TapPiece, RotationType_Up, 0}, {35, 63, Wall, RotationType_Right, 0}, {17, 32, Pipe2, RotationType_Left, 0},
                    {3, 3, 999, 0, 0}};
    const Json t = BrickLevel::Template(level);
    EXPECT_EQ(t["name"], "Level 60");
    ASSERT_EQ(t["children"].size(), 3u) << "an unknown piece is left out";
    EXPECT_EQ(t["children"][0]["position"], Json::array({-3.5, -6.3}));
    EXPECT_EQ(t["children"][1]["position"], Json::array({3.5, 6.3}));
    EXPECT_EQ(t["children"][1]["rotation"], 90.0);
    EXPECT_EQ(t["children"][2]["rotation"], 270.0);
    EXPECT_FALSE(t["children"][0].contains("rotation"));
    EXPECT_EQ(t["children"][0]["prefab"], "Mirelo/Prefabs/Pieces/Tap");
    EXPECT_NE(BrickLevel::WhyNotPlayable(level).find("unknown piece 999"), std::string::npos);
}

// Exports into a copy of the resource folder, so the shipped levels stay as they are.
class ExportTest : public TryOutTest {
protected:
    void SetUp() override {
        std::filesystem::copy(MIRELO_RESOURCE_DIR, copy.path + "/resources", std::filesystem::copy_options::recursive);
        resources = copy.path + "/resources";
        TestGame::Boot(resources);
        Receiver();
        ASSERT_TRUE(LogicMan::Instance()->StartGame()) << LogicMan::Instance()->StartError();
        ASSERT_NE(OpenEditor(), nullptr);
    }
    TempFolder copy;
    std::string resources;
};

TEST_F(ExportTest, AnExportedLevelIsAShippedLevelTheValidationAndTheLevelToolAccept) {
    const std::string table = resources + "/Mirelo/Config/LevelConfigs.json";
    const std::string before = ReadAll(table);
    const int last = MaxLevel();

    PaintSmallLevel();
    Replay(R"({"press": "EditorScene.OnExportClicked"})");
    EXPECT_NE(NoticeText().find("win it first"), std::string::npos) << "no solution lines yet: " << NoticeText();
    Replay(R"({"press": "NoticeComponent.OkClicked"})");
    EXPECT_EQ(ReadAll(table), before);

    TryAndWin();
    Replay(R"({"press": "EditorScene.OnExportClicked"})");
    const int id = last + 1;
    EXPECT_EQ(NoticeText().find("Level " + std::to_string(id) + " written"), 0u) << NoticeText();
    Replay(R"({"press": "NoticeComponent.OkClicked"})");

    // The table keeps every other entry as it was, one a line, and gains the new level at its end.
    const std::string after = ReadAll(table);
    ASSERT_EQ(after.substr(0, before.rfind("}\n") + 1), before.substr(0, before.rfind("}\n") + 1));
    EXPECT_NE(after.find(",\n  {\"id\": " + std::to_string(id) + ", \"width\": 36, \"height\": 64, \"bricks\": [{\"x\": 17"),
              std::string::npos);
    const std::string levelFile = resources + "/" + MireloGameScene::LevelTemplatePath(id) + ".json";
    EXPECT_EQ(ReadAll(levelFile).find("{\"name\": \"Level " + std::to_string(id) + "\""), 0u);

    // A second export of the same level rewrites its own entry only.
    Replay(R"({"press": "EditorScene.OnExportClicked"})" "\n" R"({"press": "NoticeComponent.OkClicked"})");
    EXPECT_EQ(ReadAll(table), after);

    // The game's own validation, as a level maker runs it, and the level tool's board rules.
    const std::string env = "MIRELO_RESOURCES='" + resources + "' SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ";
    const std::string out = copy.path + "/validate.txt";
    EXPECT_EQ(std::system((env + "'" MIRELO_BINARY_DIR "/mirelo' --validate-levels > '" + out + "' 2>&1").c_str()), 0)
        << ReadAll(out);
    EXPECT_NE(ReadAll(out).find("Level " + std::to_string(id) + ": won"), std::string::npos) << ReadAll(out);
    EXPECT_EQ(std::system((env + "python3 '" MIRELO_SOURCE_DIR "/tools/levels/levels.py' check " + std::to_string(id) + " > '" +
                           out + "' 2>&1").c_str()),
              0)
        << ReadAll(out);
}
