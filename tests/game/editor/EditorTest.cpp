// The level editor on the real game: the grid's geometry, painting by the overlap rules, strokes,
// the eraser, undo, clear, load and next, the size control, the shortcuts and the hover mark.
#include "game/editor/EditorAddSub.h"
#include "game/editor/EditorRotation.h"
#include "game/editor/EditorSelectState.h"
#include "game/editor/EditorState.h"
#include "game/editor/EditorSize.h"
#include "tests/game/editor/EditorFixture.h"

#include <cmath>
#include <functional>

// Checks the editor's coordinates in both directions, from a touch to a cell and from a cell to
// its centre, and then the drawn lines against the same numbers. The origin is the middle of the
// picture and a cell is 15 units wide.
TEST(EditorGrid, CellsAndTouchesMeetAtTheCellCentresRowsShiftedUpByThree) {
    // 64 rows of 15 give the height of 960, and 36 columns give 540, so x runs from -270 to 270.
    const Vec2 area = EditorGrid::MaxSize(36, 64);
    EXPECT_EQ(area.y, 960);
    struct Case {
        Vec2 local;
        BrickPos cell;
    };
    // Column 0 is centred half a cell from the left edge, at -262.5, and row 0 three cells above
    // the bottom edge, at -435. From there each step adds 15.
    for (const Case& c : {Case{{-270 + 7.5f, -480 + 45}, {0, 0}}, Case{{-262.5f + 15 * 35, -435 + 15 * 63}, {35, 63}},
                          // halves round to the even neighbour
                          Case{{-255, -435}, {0, 0}}, Case{{-240, -435}, {2, 0}}, Case{{-262.5f, -427.5f}, {0, 0}},
                          Case{{-262.5f, -412.5f}, {0, 2}}, Case{{-280, -450}, {-1, -1}}}) {
        // For x = -255 the distance is 7.5 / 15 = 0.5 cells, which rounds to 0; for x = -240 it is
        // 1.5, which rounds to 2. The result is not limited to the grid, so a point left of and
        // below it gives -1, -1.
        SCOPED_TRACE(std::to_string(c.local.x) + "," + std::to_string(c.local.y));
        const BrickPos cell = EditorGrid::ClosestCell(c.local, area);
        EXPECT_EQ(cell.x, c.cell.x);
        EXPECT_EQ(cell.y, c.cell.y);
    }
    const Vec2 first = EditorGrid::CellCentre({0, 0}, area);
    EXPECT_FLOAT_EQ(first.x, -262.5f);
    EXPECT_FLOAT_EQ(first.y, -435);
    ElementDetailConfig offset;
    // The offset is counted in cells: 1 moves x from -262.5 to -247.5, and -0.5 moves y from -435
    // to -442.5.
    offset.offset = {1, -0.5f};
    const Vec2 moved = EditorGrid::BrickPosition(BrickConfig{0, 0, 1, 0, 0}, offset, area);
    EXPECT_FLOAT_EQ(moved.x, -247.5f);
    EXPECT_FLOAT_EQ(moved.y, -442.5f);

    // The lines lie on the cell borders: 37 upright, 65 level, spanning the shifted rows.
    const auto lines = EditorGrid::GridLines(36, 64, area);
    // One line more than there are cells each way: 36 + 1 upright and 64 + 1 level. The upright
    // ones come first, at indices 0 to 36.
    ASSERT_EQ(lines.size(), 37u + 65u);
    EXPECT_FLOAT_EQ(lines.front().position.x, -270);
    EXPECT_FLOAT_EQ(lines[36].position.x, 270);
    EXPECT_FLOAT_EQ(lines.front().size.y, 960);
    // A line's position is its middle, so half its length is taken off to find its lower end. That
    // end is the bottom border of row 0, not the bottom edge of the area.
    EXPECT_FLOAT_EQ(lines.front().position.y - lines.front().size.y / 2, first.y - 7.5f);
    EXPECT_FLOAT_EQ(lines[37].position.y, first.y - 7.5f);
    EXPECT_FLOAT_EQ(lines.back().position.y, EditorGrid::CellCentre({0, 63}, area).y + 7.5f);
}

// The painting rules on a small catalogue: A and B take a cell alone, C and D stack.
class EditorRulesTest : public EditorTest {
protected:
    // The base set-up opens the editor with the shipped catalogue, and only then is the list
    // exchanged for four plain pieces with ids 1 to 4.
    void SetUp() override {
        EditorTest::SetUp();
        auto piece = [](int id, bool overlap) {
            ElementDetailConfig d;
            d.id = id;
            d.overlap = overlap;
            d.production = true;
            return d;
        };
        ConfigMan::Instance()->wormDetailConfigs = {piece(1, false), piece(2, false), piece(3, true), piece(4, true)};
    }
    // Dereferences the lookup directly, so it may only be asked for ids that are in the catalogue.
    static const ElementDetailConfig& Piece(int id) { return *ConfigMan::Instance()->GetElementDetailConfig(id); }
    // Hides the fixture's Paint and goes straight to the level, without palette, pointer or
    // frames. The result tells whether the level took the piece.
    static bool Paint(int id, BrickPos at = {3, 12}) { return Level().Paint(at, Piece(id), RotationType_Up); }
    // The order is that of placement, so a piece that replaced another appears at the end.
    static std::vector<int> Ids(BrickPos at = {3, 12}) {
        std::vector<int> ids;
        for (const BrickConfig& b : Level().GetBrickConfig(at)) ids.push_back(b.id);
        return ids;
    }
};

TEST_F(EditorRulesTest, APieceReplacesTheCellsOwnPieceAndStackingPiecesGoOnTopOnce) {
    struct Case {
        const char* what;
        std::vector<int> painted;
        std::vector<int> cell;      // the cell's pieces after painting, in placement order
        // Each removal and each addition is a step of its own. Painting 1, 3, 2 gives add 1, add
        // 3, remove 1, add 2, which makes four; a repeated piece adds none.
        size_t undoSteps;
    };
    for (const Case& c : {
             Case{"a piece on a piece replaces it: a removal, then an addition", {1, 2}, {2}, 3},
             Case{"the same piece twice is one", {1, 1}, {1}, 1},
             Case{"a stacking piece goes on top", {1, 3}, {1, 3}, 2},
             Case{"a stacking piece twice is one", {1, 3, 3}, {1, 3}, 2},
             Case{"two stacking pieces stack", {3, 4}, {3, 4}, 2},
             Case{"a piece under stacking ones replaces only its own kind", {1, 3, 2}, {3, 2}, 4},
         }) {
        SCOPED_TRACE(c.what);
        Level().ClearBricks();
        // Clearing the bricks leaves the undo steps in place, so they are emptied separately or
        // the counts would run on from case to case.
        Level().undoList.clear();
        for (int id : c.painted) Paint(id);
        EXPECT_EQ(Ids(), c.cell);
        EXPECT_EQ(Level().undoList.size(), c.undoSteps);
        // Each placed piece has one node, and the two lists must stay the same length through
        // painting, erasing and undo.
        EXPECT_EQ(Editor()->currentBrickNodes.size(), Level().bricksList.size());
    }
    // Two undos take the replacement back: the first piece stands again.
    Level().ClearBricks();
    Level().undoList.clear();
    Paint(1);
    Paint(2);
    ASSERT_EQ(Level().undoList.size(), 3u);
    // The replacement is recorded as the removal of 1 followed by the addition of 2, so the steps
    // can be walked back from the end.
    EXPECT_FALSE(Level().undoList[1].add);
    EXPECT_EQ(Level().undoList[1].config.id, 1);
    EXPECT_TRUE(Level().undoList[2].add);
    // The first undo takes piece 2 away and the second puts piece 1 back, though both are handed
    // piece 2: what comes back is decided by the recorded step.
    Level().Undo(Piece(2));
    EXPECT_TRUE(Ids().empty());
    Level().Undo(Piece(2));
    EXPECT_EQ(Ids(), std::vector<int>{1});
    EXPECT_EQ(Editor()->currentBrickNodes.size(), 1u);
    // The restored piece needs a live node again, not just an entry in the list.
    EXPECT_TRUE(Editor()->currentBrickNodes[0]);
}

TEST_F(EditorRulesTest, RemovingTakesOnePieceOfTheSelectedKindAndNothingOutsideTheGrid) {
    Paint(1);
    Paint(3);
    Paint(4);
    EXPECT_FALSE(Level().RemoveBrick({4, 12}, Piece(1))) << "another cell";
    // For a stacking piece the id has to match, so 4 goes and 3 stays.
    EXPECT_TRUE(Level().RemoveBrick({3, 12}, Piece(4)));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3})) << "a stacking piece takes only its own id";
    EXPECT_FALSE(Level().RemoveBrick({3, 12}, Piece(4)));
    // Piece 2 was not painted here. It takes a cell alone, and so does piece 1, which is therefore
    // the one removed.
    EXPECT_TRUE(Level().RemoveBrick({3, 12}, Piece(2)));
    EXPECT_EQ(Ids(), std::vector<int>{3}) << "a piece that takes a cell alone takes away the cell's own";
    // Valid columns are 0 to 35 and valid rows 0 to 63, so 36 and 64 are the first values beyond.
    for (BrickPos outside : {BrickPos{-1, 0}, BrickPos{36, 0}, BrickPos{0, 64}, BrickPos{0, -1}}) {
        EXPECT_FALSE(Level().Paint(outside, Piece(1), RotationType_Up));
        EXPECT_FALSE(Level().IsInRange(outside));
    }
    // This check and IsInRange disagree below zero, so one cannot stand in for the other.
    EXPECT_TRUE(Level().CheckBrickInRange({-1, -1})) << "only the upper bounds";
    EXPECT_EQ(EditorLevel::GetUnionBrickMapKey({3, 12}), "3_12");
    EXPECT_EQ(Level().bricksList.size(), Editor()->currentBrickNodes.size());
}

TEST_F(EditorTest, AStrokeLaysPiecesSideBySideTheRightButtonErasesThemAndCtrlZBringsOneBack) {
    // Walls are 10 cells long: a stroke over 25 cells lays three, end to end.
    Select(Wall);
    std::vector<BrickPos> row;
    // Columns 2 to 26, one cell per frame.
    for (int x = 2; x <= 26; ++x) row.push_back({x, 20});
    Stroke(row);
    // A new wall is laid once the pointer is a full wall length from the last one: at 2, 12 and
    // 22. The third reaches past the end of the stroke.
    EXPECT_EQ(Bricks(), (std::vector<Placed>{{2, 20, Wall}, {12, 20, Wall}, {22, 20, Wall}}));
    ASSERT_EQ(Editor()->currentBrickNodes.size(), 3u);
    const Vec2 wallAt = Editor()->currentBrickNodes[1]->GetLocalPosition().xy();
    EXPECT_FLOAT_EQ(wallAt.x, EditorGrid::CellCentre({12, 20}, Editor()->maxSize).x);

    // One-cell steps: a duck on every cell of the stroke.
    Select(DuckToy);
    // Three pointer positions four cells apart add three ducks to the three walls, which makes
    // six; the cells between the positions are not filled in.
    Stroke({{5, 40}, {9, 40}, {13, 40}});
    EXPECT_EQ(Level().bricksList.size(), 6u);

    // The eraser takes what the pointer is on, anywhere on a picture: cell 4 is inside the first wall.
    Select(Wall);
    // Column 4 lies in the wall that starts at 2, and column 13 in the one that starts at 12. Both
    // go in a single stroke, leaving 6 - 2 = 4 pieces.
    RightStroke({{4, 20}, {13, 20}});
    EXPECT_EQ(Level().bricksList.size(), 4u);
    EXPECT_EQ(Level().GetBrickConfig({2, 20}).size(), 0u);
    EXPECT_EQ(Level().GetBrickConfig({12, 20}).size(), 0u);
    EXPECT_EQ(Level().GetBrickConfig({22, 20}).size(), 1u);

    // One undo reverses one removal, the latest, so the wall at 2 stays erased.
    Key(KeyCode::Z, true);
    EXPECT_EQ(Level().GetBrickConfig({12, 20}).size(), 1u) << "the last erased wall is back";
    EXPECT_EQ(Editor()->currentBrickNodes.size(), Level().bricksList.size());
    Key(KeyCode::Z);
    EXPECT_EQ(Level().bricksList.size(), 5u) << "Z alone is no undo";

    // R turns the next piece a quarter; picking a piece turns it back.
    Key(KeyCode::R);
    EXPECT_EQ(EditorRotation::Instance->rotationType, RotationType_Right);
    // The wall is still the selected piece; it takes the rotation that is set at the moment of
    // painting.
    Click({30, 50});
    EXPECT_EQ(Level().bricksList.back().r, RotationType_Right);
    // The turn is applied to the child that carries the picture, not to the piece's own node.
    EXPECT_FLOAT_EQ(Editor()->currentBrickNodes.back()->GetChild(0)->GetLocalRotation(), 90);
    Select(TapPiece);
    EXPECT_EQ(EditorRotation::Instance->rotationType, RotationType_Up);
}

TEST_F(EditorTest, TouchesOnTheControlsOrOffTheGridPaintNothingAndTheHoverMarkFollowsThePointer) {
    Select(TapPiece);
    // The palette's own buttons lie under the bottom rows of the grid's picture.
    const Vec2 palette = Input::WorldToScreen({0, -5.6f, 0});
    // Whether a touch paints is settled where it begins, so moving on to the grid afterwards must
    // not start a stroke.
    Input::InjectTouch(TouchPhase::Began, palette, 0);
    App::RunFrames(1);
    Input::InjectTouch(TouchPhase::Moved, Screen({18, 30}), 0);
    App::RunFrames(1);
    Input::InjectTouch(TouchPhase::Ended, Screen({18, 30}), 0);
    App::RunFrames(1);
    EXPECT_TRUE(Level().bricksList.empty()) << "a touch that began on a control is no stroke";
    // The pointer jumps from column -3 to column 40 without a frame in between, so no position
    // inside the grid is ever seen.
    Stroke({{-3, 10}, {40, 10}});
    EXPECT_TRUE(Level().bricksList.empty());

    SpriteRenderer* hover = Editor()->hover.Get();
    // A bare move with no button held: the mark shows where a piece would go and paints nothing.
    Input::QueueMouseMove(Screen({10, 30}));
    App::RunFrames(1);
    ASSERT_TRUE(hover->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(hover->GetNode()->GetLocalPosition().x, EditorGrid::CellCentre({10, 30}, Editor()->maxSize).x);
    EXPECT_FLOAT_EQ(hover->size.x, 6 * EditorGrid::kCell) << "the tap's picture is six cells wide";
    // Over the palette the mark has to vanish, because a click there is meant for the buttons.
    Input::QueueMouseMove(palette);
    App::RunFrames(1);
    EXPECT_FALSE(hover->GetNode()->ActiveSelf());
}

TEST_F(EditorTest, ClearAsksFirstAndKeepsTheUndoSteps) {
    // The level is still empty here, so the question is left out.
    Editor()->OnClearClicked();
    EXPECT_TRUE(Dialogs().empty()) << "nothing to clear, nothing asked";
    Paint(TapPiece, {10, 40});
    Paint(Bathtub, {10, 10});
    Editor()->OnClearClicked();
    EXPECT_EQ(NoticeText(), "清空当前砖块，确认？");
    // Cancelling must leave both pieces alone; only the confirmation further down clears them.
    Replay(R"({"press": "NoticeComponent.CancelClicked"})");
    EXPECT_EQ(Level().bricksList.size(), 2u);
    Editor()->OnClearClicked();
    Replay(R"({"press": "NoticeComponent.ConfirmClicked"})");
    EXPECT_TRUE(Level().bricksList.empty());
    EXPECT_TRUE(Editor()->currentBrickNodes.empty());
    EXPECT_EQ(HintLabel(), "No Hint");
    // The two additions are still listed, and the clearing has added no steps of its own.
    EXPECT_EQ(Level().undoList.size(), 2u);
}

TEST_F(EditorTest, LoadOpensALevelOfTheTableByNumberAndNextPastTheLastOneAnEmptyLevel) {
    const int last = MaxLevel();
    struct Case {
        std::string typed;
        bool next;
        int id;            // the level edited afterwards
        std::string hint;  // the hint label
        std::string field;
    };
    // Gives the first load something to remove; the check for an empty list would otherwise prove
    // little.
    Paint(TapPiece, {10, 40});
    // The cases build on each other. "abc" and "0" are refused, so level 3 from the first case
    // stays open while the field keeps what was typed. Next counts on from the typed number, 4 to
    // 5, and a number beyond the table opens an empty level under that number.
    for (const Case& c : {Case{"3", false, 3, "Have Hint", "3"}, Case{"abc", false, 3, "Have Hint", "abc"},
                          Case{"0", false, 3, "Have Hint", "0"}, Case{"4", true, 5, "Have Hint", "5"},
                          Case{std::to_string(last), true, last + 1, "No Hint", std::to_string(last + 1)},
                          Case{std::to_string(last + 5), false, last + 5, "No Hint", std::to_string(last + 5)}}) {
        SCOPED_TRACE(c.typed);
        TypeLevel(c.typed);
        Replay(c.next ? R"({"press": "EditorScene.OnNextClicked"})" : R"({"press": "EditorScene.OnLoadClicked"})");
        EXPECT_EQ(Level().currentLevelId, c.id);
        EXPECT_EQ(HintLabel(), c.hint);
        EXPECT_EQ(FieldText(), c.field);
        EXPECT_TRUE(Level().bricksList.empty()) << "shipped levels carry no bricks";
    }
    TypeLevel("2");
    Editor()->OnLoadClicked();
    // The loaded hints are compared with the table itself, so the test holds when the shipped
    // levels change.
    EXPECT_EQ(Level().lineHints.size(), ConfigMan::Instance()->GetLevelConfig(2, LevelListType_Normal, "")->lineHints.size());
}

TEST_F(EditorTest, WithOneGridSizeTheSizeButtonsLeaveTheGridAt36x64AndAskOnlyWhilePiecesArePlaced) {
    EditorSize* size = Editor()->editorSize.Get();
    EXPECT_EQ(size->lblSize->text, "36x64");
    // With no pieces placed there is nothing to lose, so the buttons act without asking.
    size->OnAddSize();
    size->OnSubSize();
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(size->lblSize->text, "36x64");
    Paint(TapPiece, {10, 40});
    // The block counter follows the painted pieces.
    EXPECT_EQ(size->blockNum->count, 1);
    size->OnAddSize();
    EXPECT_EQ(NoticeText(), "修改将清空当前砖块，确认？");
    Replay(R"({"press": "NoticeComponent.ConfirmClicked"})");
    // With a single size there is none to step to, so even a confirmed change ends at the same
    // width and height.
    EXPECT_EQ(size->width, 36);
    EXPECT_EQ(size->height, 64);
    EXPECT_EQ(Level().bricksList.size(), 1u) << "the same size keeps the pieces";
}

TEST_F(EditorTest, ALevelThatCannotBeTriedSaysWhyAndStaysInTheEditor) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, BrickPos>> painted;
        const char* says;
    };
    for (const Case& c : {Case{"a new empty level", {}, "has nothing to try"},
                          Case{"a tap alone", {{TapPiece, {10, 40}}}, "no target"},
                          Case{"a bathtub and a wall", {{Bathtub, {10, 10}}, {Wall, {20, 30}}}, "no tap"}}) {
        SCOPED_TRACE(c.what);
        // Removes the pieces of the previous case, so that each notice is caused by the pieces
        // painted here.
        Level().ClearBricks();
        for (auto [piece, cell] : c.painted) Paint(piece, cell);
        Key(KeyCode::T);
        // Only a part of the text is compared, and the whole notice is printed on failure.
        EXPECT_NE(NoticeText().find(c.says), std::string::npos) << NoticeText();
        Replay(R"({"press": "NoticeComponent.OkClicked"})");
        // Two frames give a change of scene the chance to happen, so that the next check would
        // notice one.
        App::RunFrames(2);
        EXPECT_NE(Editor(), nullptr);
        EXPECT_FALSE(Flow()->tryLevel);
    }
}

TEST_F(EditorTest, TheNumberWidgetAndTheStatePickerKeepTheirBounds) {
    Node* n = Node::Create("Widget");
    auto* number = n->AddComponent<EditorAddSub>();
    // Bounds of 1 and 3 around a start of 2 let a single click reach the upper limit.
    number->minCount = 1;
    number->maxCount = 3;
    number->count = 2;
    std::vector<int> told;
    number->changeAction = [&](int c) { told.push_back(c); };
    struct Case {
        std::function<void()> act;
        int count;
    };
    // The steps run on one widget: 2 goes to 3, a further click stays at 3, "x2" is no number and
    // changes nothing, "1" is taken over, -4 is raised to 1, and the last click cannot go below
    // it.
    for (const Case& c : {Case{[&] { number->OnAddClicked(); }, 3}, Case{[&] { number->OnAddClicked(); }, 3},
                          Case{[&] { number->OnInputFieldChanged("x2"); }, 3}, Case{[&] { number->OnInputFieldChanged("1"); }, 1},
                          Case{[&] { number->SetCount(-4); }, 1}, Case{[&] { number->OnSubClicked(); }, 1}}) {
        c.act();
        EXPECT_EQ(number->count, c.count);
    }
    EXPECT_EQ(told, (std::vector<int>{3, 1})) << "only values already inside the bounds are told";

    auto* states = n->AddComponent<EditorState>();
    const int last = ConfigMan::Instance()->GetMaxStateConfig()->id;
    // The picker starts at its lowest state, so a step back has to leave it at 0.
    states->OnPreClicked();
    EXPECT_EQ(states->selectStateId, 0);
    // Three clicks more than needed, to show that the picker stops at the last state and does not
    // wrap round.
    for (int i = 0; i < last + 3; ++i) states->OnNextClicked();
    EXPECT_EQ(states->selectStateId, last);
    auto* pick = n->AddComponent<EditorSelectState>();
    pick->state = states;
    pick->stateId = 1;
    // Another piece is chosen first, so that the return to piece 1 can be seen.
    Select(Wall);
    pick->OnBrickClicked();
    EXPECT_EQ(states->selectStateId, 1);
    EXPECT_EQ(EditorPickBrick::Instance->selectedBrickDetailConfig.id, 1) << "and the palette is back at piece 1";
}
