// A level maker's round trip: paint a small level in the editor, try it in the game scene, win it,
// come back with the level and its drawn lines, save it, and export it as a level of the game that
// the level validation and the level tool accept.
#include "engine/resources/Resources.h"
#include "game/editor/LevelExport.h"
#include "game/gameplay/BrickLevel.h"
#include "game/gameplay/LevelValidator.h"
#include "engine/platform/HttpClient.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/game/editor/EditorFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
std::string Point(Vec2 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; }
// The value of one field of a URL-encoded form.
std::string FormField(const std::string& body, const std::string& name) {
    const std::string key = name + "=";
    size_t at = body.rfind(key, 0) == 0 ? 0 : body.find("&" + key);
    if (at == std::string::npos) return "";
    at += body.compare(at, 1, "&") == 0 ? key.size() + 1 : key.size();
    std::string value;
    for (size_t i = at; i < body.size() && body[i] != '&'; ++i) {
        if (body[i] == '+') value += ' ';
        else if (body[i] == '%' && i + 2 < body.size()) value += static_cast<char>(std::stoi(body.substr(i + 1, 2), nullptr, 16)), i += 2;
        else value += body[i];
    }
    return value;
}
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

    // The text a shared level is uploaded as: the grid, the pieces and the cells the lines pass.
    LevelStorageData shared;
    ASSERT_TRUE(FromJsonText(Level().LevelDescription(), shared, nullptr));
    EXPECT_EQ(shared.width, 36);
    EXPECT_EQ(shared.bricks.size(), 3u);
    ASSERT_FALSE(shared.hints.empty());
    EXPECT_EQ(shared.hints.front().x, 18);   // x 0.05 is in column 18
    EXPECT_EQ(shared.hints.front().y, 48);   // y 3.25 in row 48
    EXPECT_EQ(shared.hints.front().d, 1);
    EXPECT_EQ(shared.hints.back().d, 2);

    // Saved: the level joins the table, and the whole table goes to the authoring server as a form.
    LoopbackServer authoring;
    std::string posted;
    // Read as it comes: the test server's own form parser stops at 8 KB, the table is far bigger.
    authoring.Routes().Post("/save_supply_area", [&](const httplib::Request& req, httplib::Response&,
                                                     const httplib::ContentReader& read) {
        std::string body;
        read([&](const char* data, size_t length) {
            body.append(data, length);
            return true;
        });
        if (req.get_header_value("Content-Type") == "application/x-www-form-urlencoded") posted = FormField(body, "content");
    });
    authoring.Start();
    Flow()->SERVER_URL = authoring.Url("");
    Replay(R"({"press": "EditorScene.OnSaveClicked"})");
    ASSERT_TRUE(PumpUntil([] { return !NoticeText().empty(); }, [] {
        App::RunFrames(1);
        HttpClient::Get().Poll();
    }));
    EXPECT_EQ(NoticeText(), "save success");
    HttpClient::Get().Reset();
    authoring.Stop();
    std::vector<LevelConfig> table;
    ASSERT_TRUE(FromJsonText(posted, table, nullptr)) << posted.substr(0, 200);
    ASSERT_EQ(static_cast<int>(table.size()), id);
    const LevelConfig& saved = table.back();
    EXPECT_EQ(saved.id, id);
    ASSERT_EQ(saved.bricks.size(), 3u);
    EXPECT_EQ(saved.bricks[0].x, 17);
    EXPECT_EQ(saved.bricks[0].y, 50);
    EXPECT_EQ(saved.bricks[2].id, Bathtub);
    EXPECT_EQ(saved.lineHints.size(), 2u);
    EXPECT_EQ(table[0].lineHints.size(), ConfigMan::Instance()->levelConfigs[0].lineHints.size()) << "every level goes";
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

    // A hand-written level of the table is replaced only after a yes.
    TypeLevel("2");
    Editor()->OnLoadClicked();
    PaintSmallLevel();
    Replay(R"({"press": "EditorScene.OnExportClicked"})");
    EXPECT_NE(NoticeText().find("Level 2 was made by hand"), std::string::npos) << NoticeText();
    Replay(R"({"press": "NoticeComponent.CancelClicked"})");
    EXPECT_EQ(ReadAll(table), before);
    const std::string level2 = resources + "/" + MireloGameScene::LevelTemplatePath(2) + ".json";
    EXPECT_EQ(ReadAll(level2), ReadAll(std::string(MIRELO_RESOURCE_DIR) + "/" + MireloGameScene::LevelTemplatePath(2) + ".json"));

    TypeLevel(std::to_string(last + 1));
    Editor()->OnLoadClicked();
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
