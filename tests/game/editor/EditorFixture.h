#pragma once
// The real game, headless, in the level editor: paints with the finger (the left mouse button)
// and the right button at grid cells, presses the editor's buttons and reads the level.
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/InputField.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "game/config/ConfigMan.h"
#include "game/editor/EditorGrid.h"
#include "game/editor/EditorPickBrick.h"
#include "game/editor/EditorScene.h"
#include "game/frame/DialogManager.h"
#include "game/gameplay/GameMan.h"
#include "game/gameplay/MireloGameScene.h"
#include "game/screens/NoticeComponent.h"
#include "tests/game/gameplay/SceneFixture.h"

#include <string>
#include <vector>

class EditorTest : public SceneTest {
protected:
    // The pieces of the shipped catalogue the tests paint with.
    enum Piece : int { TapPiece = 1, Pipe2 = 2, Bathtub = 5, Wall = 8, DuckToy = 14 };

    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_NE(OpenEditor(), nullptr);
    }
    // Opens the editor and waits for it to take the game flow's level.
    EditorScene* OpenEditor() {
        if (!SceneManager::LoadSceneNow("EditorScene")) return nullptr;
        App::RunSeconds(EditorScene::kLoadDelay + 0.1);
        return Editor();
    }
    static EditorScene* Editor() { return EditorScene::Instance.Get(); }
    static EditorLevel& Level() { return Editor()->level; }
    static void Select(int piece) { EditorPickBrick::Instance->OnBrickClicked(piece); }

    // The world point of a cell's centre.
    static Vec2 CellPoint(BrickPos cell) {
        const Vec2 local = EditorGrid::CellCentre(cell, Editor()->maxSize);
        return Editor()->ndBrickView->TransformPoint({local.x, local.y, 0}).xy();
    }
    static Vec2 Screen(BrickPos cell) { return Input::WorldToScreen({CellPoint(cell).x, CellPoint(cell).y, 0}); }
    // A finger (or the left button) down at one cell, through the others, up at the last.
    static void Stroke(const std::vector<BrickPos>& cells) {
        Input::InjectTouch(TouchPhase::Began, Screen(cells.front()), 0);
        App::RunFrames(1);
        for (size_t i = 1; i < cells.size(); ++i) {
            Input::InjectTouch(TouchPhase::Moved, Screen(cells[i]), 0);
            App::RunFrames(1);
        }
        Input::InjectTouch(TouchPhase::Ended, Screen(cells.back()), 0);
        App::RunFrames(1);
    }
    static void Click(BrickPos cell) { Stroke({cell}); }
    static void Paint(int piece, BrickPos cell) {
        Select(piece);
        Click(cell);
    }
    // The right button held down over the cells in turn.
    static void RightStroke(const std::vector<BrickPos>& cells) {
        Input::QueueMouseButton(1, true, Screen(cells.front()));
        App::RunFrames(1);
        for (size_t i = 1; i < cells.size(); ++i) {
            Input::QueueMouseMove(Screen(cells[i]));
            App::RunFrames(1);
        }
        Input::QueueMouseButton(1, false, Screen(cells.back()));
        App::RunFrames(1);
    }
    static void Key(KeyCode key, bool ctrl = false) {
        if (ctrl) Input::InjectKey(KeyCode::LeftControl, true);
        Input::InjectKey(key, true);
        App::RunFrames(1);
        Input::InjectKey(key, false);
        if (ctrl) Input::InjectKey(KeyCode::LeftControl, false);
        App::RunFrames(1);
    }
public:
    // (cell, piece) of every placed piece in placement order.
    struct Placed {
        int x, y, id;
        bool operator==(const Placed&) const = default;
    };
protected:
    static std::vector<Placed> Bricks() {
        std::vector<Placed> out;
        for (const BrickConfig& b : Level().bricksList) out.push_back({b.x, b.y, b.id});
        return out;
    }
    static std::string HintLabel() { return Editor()->lblHint->text; }
    static std::string FieldText() { return Editor()->levelInputField->text(); }
    static void TypeLevel(const std::string& text) { Editor()->levelInputField->SetText(text); }
    static std::string NoticeText() {
        for (auto& d : DialogManager::Instance()->dialogStack)
            if (d)
                if (auto* notice = d->GetComponent<NoticeComponent>()) return notice->lbInfo->text;
        return "";
    }
};

inline void PrintTo(const EditorTest::Placed& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << " #" << p.id << ")"; }
