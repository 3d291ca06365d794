// The level editor in a real window under Xvfb (ctest -L visual): a painted level is drawn on the
// grid, and a real mouse drag (xdotool) paints cells.
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/config/ConfigMan.h"
#include "game/editor/EditorGrid.h"
#include "game/editor/EditorPickBrick.h"
#include "game/editor/EditorScene.h"
#include "engine/core/Seam.h"
#include "game/gameplay/PlayScreens.h"
#include "tests/game/VisualGame.h"

#include <cstdlib>

// Runs the editor scene in the real window. SetUp leaves it open with 20 frames drawn, tests
// change the level through the editor's objects or a real pointer, and ShootNow must run before a
// colour is sampled, since the samples come from the last picture loaded.
class EditorVisual : public VisualGame {
protected:
    void SetUp() override {
        VisualGame::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so the skip
        // has to be checked again here.
        if (IsSkipped()) return;
        ASSERT_TRUE(Seam<DataStart>::Get() && Seam<DataStart>::Get()->StartGame());
        ASSERT_TRUE(SceneManager::LoadSceneNow("EditorScene"));
        App::RunFrames(20);
        ASSERT_NE(Editor(), nullptr);
    }
    static EditorScene* Editor() { return EditorScene::Instance.Get(); }
    // The window pixel of a cell's centre.
    static Vec2 Pixel(BrickPos cell) {
        const Vec2 local = EditorGrid::CellCentre(cell, Editor()->maxSize);
        return Input::WorldToScreen(Editor()->ndBrickView->TransformPoint({local.x, local.y, 0}));
    }
    // The frame on screen now, read back.
    void ShootNow(const std::string& file) {
        App::RunFrames(2);
        const std::string path = std::string(MIRELO_BINARY_DIR) + "/" + file;
        ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
        // The previous picture is freed first, so a test may shoot more than once without leaking
        // a surface.
        if (shot) SDL_FreeSurface(shot);
        shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr) << IMG_GetError();
    }
    // Turns a window pixel, whose y grows downwards, into the centred, y-up coordinates At takes:
    // (270, 480) gives (0, 0) and (540, 0) gives (360, 640).
    Rgb AtPixel(Vec2 p) const { return At((p.x - 270) / 0.75f, (480 - p.y) / 0.75f); }
};

TEST_F(EditorVisual, APaintedLevelIsDrawnOnTheGridWithThePaletteBelow) {
    for (auto [piece, cell] : {std::pair{1, BrickPos{17, 50}}, std::pair{2, BrickPos{9, 22}}, std::pair{5, BrickPos{17, 12}},
                               std::pair{8, BrickPos{27, 40}}}) {
        EditorPickBrick::Instance->OnBrickClicked(piece);
        Editor()->level.Paint(cell, EditorPickBrick::Instance->selectedBrickDetailConfig, RotationType_Up);
    }
    // The loop leaves piece 8 selected, so piece 1 is chosen again for the palette check at the
    // end.
    EditorPickBrick::Instance->OnBrickClicked(1);
    ShootNow("editor_painted.png");
    const Rgb board = AtPixel(Pixel({6, 30}));
    EXPECT_TRUE(board.r > 180 && board.g > 200 && board.b > 210) << "the board's light tiles";
    // Away from the middle of the window, where the pointer's hover mark may lie.
    const Rgb pipe = AtPixel(Pixel({9, 22}));
    EXPECT_TRUE(pipe.b > pipe.r + 60) << "the pipe is blue: " << pipe.r << "," << pipe.g << "," << pipe.b;
    const Rgb wall = AtPixel(Pixel({27, 40}));
    // Sums the differences of the three channels, so the wall has to stand out from the board
    // without being tied to one colour.
    EXPECT_GT(std::abs(wall.r - board.r) + std::abs(wall.g - board.g) + std::abs(wall.b - board.b), 120) << "the wall";
    const Rgb tub = AtPixel(Pixel({15, 11}));
    EXPECT_TRUE(tub.White()) << "the bathtub";
    EXPECT_TRUE(At(-294 + 30, -492 - 30).Green()) << "the tap, first in the palette, is the selected piece";
    EXPECT_FALSE(At(294 - 30, -492 - 30).Green()) << "the wall is not";
}

TEST_F(EditorVisual, ARealMouseDragPaintsTheCellsItCrosses) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool not found";
    EditorPickBrick::Instance->OnBrickClicked(14);   // the duck toy: four cells wide
    const Vec2 a = Pixel({4, 30}), b = Pixel({16, 30}), c = Pixel({28, 30});
    char cmd[512];
    // The doubled percent signs leave %1 for xdotool, which puts the found window there. The
    // trailing & lets system() return at once; otherwise the drag would be over before this thread
    // could run a frame to see it.
    std::snprintf(cmd, sizeof cmd,
                  "xdotool search --sync --name '^Mirelo$' mousemove --window %%1 %d %d sleep 0.2 mousedown 1 sleep 0.2 "
                  "mousemove --window %%1 %d %d sleep 0.2 mousemove --window %%1 %d %d sleep 0.2 mouseup 1 &",
                  int(a.x), int(a.y), int(b.x), int(b.y), int(c.x), int(c.y));
    ASSERT_EQ(std::system(cmd), 0);
    const Uint64 deadline = SDL_GetTicks64() + 6000;
    // Waits for three pieces and for the release, and gives up after six seconds so that a lost
    // event fails the test instead of hanging it.
    while ((Editor()->level.bricksList.size() < 3 || Editor()->hasTouch) && SDL_GetTicks64() < deadline) {
        InputSystem::Get().WaitForEvent(0.05);
        App::Frame(1.0 / 60);
    }
    std::vector<int> columns;
    for (const BrickConfig& brick : Editor()->level.bricksList) {
        EXPECT_EQ(brick.y, 30);
        EXPECT_EQ(brick.id, 14);
        columns.push_back(brick.x);
    }
    ASSERT_GE(columns.size(), 3u) << "the press, the moves and the release each paint";
    EXPECT_EQ(columns.front(), 4);
    EXPECT_EQ(columns.back(), 28);
    ShootNow("editor_drag.png");
}
