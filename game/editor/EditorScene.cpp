/*
 * Ties the pointer, the keys and the buttons to the level being painted and shows that level as
 * nodes. Touches and the right button end in PaintAt, which changes `level`; the level's callbacks
 * then add or remove the node at the same index, so currentBrickNodes stays parallel to
 * level.bricksList. Opening a level goes through InitLevelConfig instead, which rebuilds all nodes
 * at once. Cells and positions are converted with maxSize, so it has to be updated after the grid
 * size changes and before pieces or lines are drawn.
 */
#include "game/editor/EditorScene.h"

#include "engine/core/Routine.h"
#include "engine/core/Seam.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/InputField.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"
#include "game/config/ConfigMan.h"
#include "game/editor/EditorAddSub.h"
#include "game/editor/EditorElementView.h"
#include "game/editor/EditorGrid.h"
#include "game/editor/EditorPickBrick.h"
#include "game/editor/EditorRotation.h"
#include "game/editor/EditorSize.h"
#include "game/editor/LevelExport.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/DialogManager.h"
#include "game/frame/Utils.h"
#include "game/gameplay/BrickLevel.h"
#include "game/gameplay/GameMan.h"
#include "game/gameplay/MireloGameScene.h"
#include "game/gameplay/PlayScreens.h"
#include "game/online/LevelMan.h"
#include "game/player/AppsMan.h"
#include "game/screens/NoticeComponent.h"

#include <charconv>
#include <cstdlib>

void EditorScene::Reflect(TypeInfo& t) {
    t.Field("lblHint", &EditorScene::lblHint)
        .Field("fps", &EditorScene::fps)
        .Field("mCamera", &EditorScene::mCamera)
        .Field("editorSize", &EditorScene::editorSize)
        .Field("pickBrick", &EditorScene::pickBrick)
        .Field("rotation", &EditorScene::rotation)
        .Field("brickPrefab", &EditorScene::brickPrefab)
        .Field("ndBrickView", &EditorScene::ndBrickView)
        .Field("linePrefab", &EditorScene::linePrefab)
        .Field("ndLineView", &EditorScene::ndLineView)
        .Field("levelInputField", &EditorScene::levelInputField)
        .Field("hover", &EditorScene::hover)
        .Field("lblEraser", &EditorScene::lblEraser)
        .Field("lblStatus", &EditorScene::lblStatus)
        .Handler("OnSaveClicked", &EditorScene::OnSaveClicked)
        .Handler("OnTryClicked", &EditorScene::OnTryClicked)
        .Handler("OnUndoClicked", &EditorScene::OnUndoClicked)
        .Handler("OnClearClicked", &EditorScene::OnClearClicked)
        .Handler("OnLoadClicked", &EditorScene::OnLoadClicked)
        .Handler("OnNextClicked", &EditorScene::OnNextClicked)
        .Handler("OnExportClicked", &EditorScene::OnExportClicked)
        .Handler("OnEraserClicked", &EditorScene::OnEraserClicked)
        .Handler("OnUploadClicked", &EditorScene::OnUploadClicked)
        .Handler("OnBackClicked", &EditorScene::OnBackClicked);
}

namespace {
void PlayButtonSound() { AudioPlayer::Instance()->PlayEffectByKey("button"); }
// Gives a reference into the palette, so its content changes with the next selection. Without a
// palette it refers to a static default record, which outlives the call.
const ElementDetailConfig& Selected(const Ref<EditorPickBrick>& palette) {
    static const ElementDetailConfig none;
    return palette ? palette->selectedBrickDetailConfig : none;
}
}  // namespace

// ---- lifecycle

void EditorScene::Awake() {
    Instance = this;
    // The editor can be opened straight away: the game and its tables come up here.
    AppsMan::Instance()->SelectApp(AppName_Mirelo);
    // With no DataStart registered nothing is started here. A failed start is only logged, and the
    // editor still comes up.
    if (DataStart* start = Seam<DataStart>::Get(); start && !start->StartGame())
        Log::Error("cannot start: " + start->StartError());
    // The level knows nothing of nodes; these callbacks carry its changes to the scene. They
    // capture `this`, which is why OnDestroy takes them off again.
    level.onAdded = [this](size_t index, const BrickConfig& brick) { CreateBrick(index, brick); };
    level.onRemoved = [this](size_t index) { RemoveBrickNode(index); };
    level.onCleared = [this] {
        for (const Ref<Node>& n : currentBrickNodes)
            if (n) Destroy(n.Get());
        currentBrickNodes.clear();
    };
}

void EditorScene::Start() {
    if (Node* n = fps.Get()) n->SetActive(false);
    levelListType = GameMan::Instance()->levelListType;
    if (EditorSize* size = editorSize.Get()) {
        // Taken off while the size is checked, so that a change made there cannot run
        // OnSizeChanged before the level and maxSize are set up.
        size->refreshAction = nullptr;
        size->CheckSize();
        level.width = size->width;
        level.height = size->height;
        size->refreshAction = [this] { OnSizeChanged(); };
    }
    gridSize = {EditorGrid::kCell, EditorGrid::kCell};
    // Needs the level's size from the lines above, and ShowGridLines needs the result.
    maxSize = EditorGrid::MaxSize(level.width, level.height);
    ShowGridLines();
    // A new level takes the number after the last one of the list.
    level.currentLevelId = static_cast<int>(ConfigMan::Instance()->GetFullLevelConfigs(levelListType, GameMan::Instance()->editorGroup).size()) + 1;
    if (InputField* field = levelInputField.Get()) field->SetTextWithoutNotify(std::to_string(level.currentLevelId));
    ShowHint();
    ShowCount();
    StartRoutine(DelayLoad());
}

// When GameMan holds no level after the wait, the grid that Start set up stays as it is.
Routine EditorScene::DelayLoad() {
    co_await WaitForSeconds(kLoadDelay);
    // A level coming back from a try-out, or chosen before.
    if (const std::optional<LevelConfig>& back = GameMan::Instance()->levelConfig) InitLevelConfig(*back);
}

void EditorScene::OnDestroy() {
    // From here on nothing the level does may reach nodes of a scene that is going away.
    level.onAdded = nullptr;
    level.onRemoved = nullptr;
    level.onCleared = nullptr;
    if (DialogManager::HasInstance()) DialogManager::Instance()->CloseAll();
    if (AudioPlayer::HasInstance()) AudioPlayer::Instance()->ClearAll();
    Utils::DoGC(false);
    if (Instance == this) Instance = nullptr;
}

// ---- painting

void EditorScene::Update() {
    // An open dialog ends the running touch and right-button strokes. A finger or button still
    // held when it closes does not paint on, since both flags are only set again by a new press.
    if (DialogManager::Instance()->HasDialog()) {
        if (SpriteRenderer* h = hover.Get()) h->GetNode()->SetActive(false);
        hasTouch = false;
        rightErasing = false;
        return;
    }
    HandleKeys();
    HandleTouches();
    HandleRightButton();
    // Comes last, so that the marker already shows the rotation, the piece and the eraser state
    // this frame's input has chosen.
    UpdateHover();
}

void EditorScene::HandleKeys() {
    // Typing a level number is not a shortcut.
    if (dynamic_cast<InputField*>(EventSystem::currentSelected())) return;
    // Ctrl keeps the shortcuts apart: Z needs it, while R and T are ignored with it.
    const bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    if (ctrl && Input::GetKeyDown(KeyCode::Z)) OnUndoClicked();
    if (!ctrl && Input::GetKeyDown(KeyCode::R))
        if (EditorRotation* r = rotation.Get()) r->OnRotationChanged();
    if (!ctrl && Input::GetKeyDown(KeyCode::T)) OnTryClicked();
    // Back to piece 1 when the key is let go; OnBrickClicked also turns the rotation back to Up.
    if (Input::GetKeyUp(KeyCode::Down))
        if (EditorPickBrick* palette = pickBrick.Get()) palette->OnBrickClicked(1);
}

void EditorScene::HandleTouches() {
    if (Input::touchCount() == 0) return;
    // Only the first touch paints; further fingers are ignored.
    const Touch touch = Input::GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            strokeLast.reset();
            // Where a touch begins decides for its whole length: one that starts over the UI
            // paints nothing, even after it has moved onto the grid.
            hasTouch = !EventSystem::IsPointerOverUI(touch.fingerId) && gameStep == GameStep_Editor;
            if (hasTouch) TryAddBrick(touch.position);
            break;
        case TouchPhase::Moved:
            if (hasTouch) TryAddBrick(touch.position);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (hasTouch) {
                // The end point is painted too, as it may lie past the last move. The call comes
                // before needTouchEnd is cleared, so a touch held over from the opening of a level
                // is still ignored at its last point.
                TryAddBrick(touch.position);
                needTouchEnd = false;
                hasTouch = false;
            }
            strokeLast.reset();
            break;
        default:
            break;
    }
}

void EditorScene::HandleRightButton() {
    const Vec2 mouse = Input::mousePosition().xy();
    // As with touches, the press decides: a button pressed over the UI does not erase after it is
    // dragged onto the grid.
    if (Input::GetMouseButtonDown(1)) rightErasing = !EventSystem::IsPointerOverUIAt(mouse) && gameStep == GameStep_Editor;
    // Runs on each update while the button is held, and an erase takes at most one piece, so
    // pieces stacked in one cell go one after another.
    if (rightErasing && Input::GetMouseButton(1)) PaintAt(mouse, true);
    if (Input::GetMouseButtonUp(1)) rightErasing = false;
}

// isLeftMouse is the switch of the eraser button, not the state of a mouse button.
void EditorScene::TryAddBrick(Vec2 touchPosition) { PaintAt(touchPosition, !isLeftMouse); }

void EditorScene::PaintAt(Vec2 touchPosition, bool erase) {
    if (needTouchEnd || !pickBrick) return;
    const BrickPos cell = GetClosestBrickPos(touchPosition);
    // Rejects negative cells as well, which CheckBrickInRange would let through.
    if (!level.IsInRange(cell)) return;
    const ElementDetailConfig& selected = Selected(pickBrick);
    if (erase) {
        if (level.Erase(cell, selected)) ShowCount();
        return;
    }
    const int turn = rotation ? rotation->rotationType : RotationType_Up;
    // Within a stroke a new piece is laid only once the cell is a full piece width or height away
    // from the last one. After a 3 by 2 piece at (10, 10), the cell (12, 11) is skipped because 2
    // < 3 and 1 < 2, while (13, 10) is painted. The same cell is not skipped here, because Paint
    // itself does nothing when the cell already holds the piece.
    if (strokeLast && !strokeLast->IsEqual(cell)) {
        // An odd turn swaps width and height, except for a piece whose own record has a rotation
        // above 0.
        const bool quarter = selected.rotation <= 0 && turn % 2 == 1;
        const int w = quarter ? selected.GetHeight() : selected.GetWidth();
        const int h = quarter ? selected.GetWidth() : selected.GetHeight();
        if (std::abs(cell.x - strokeLast->x) < w && std::abs(cell.y - strokeLast->y) < h) return;
    }
    // Remembered even when Paint changes nothing, so the spacing of the stroke carries on from
    // this cell.
    strokeLast = cell;
    if (level.Paint(cell, selected, turn)) ShowCount();
}

Vec2 EditorScene::ScreenToGrid(Vec2 touchPosition) const {
    const Camera* camera = mCamera ? mCamera.Get() : Camera::main();
    const Node* view = ndBrickView.Get();
    if (!camera || !view) return {};
    // From the window through the camera to the world, then into the space of ndBrickView. The
    // pieces are children of that node, so the pointer and the pieces stay in step when the view
    // is moved or scaled.
    const Vec3 world = camera->ScreenToWorldPoint({touchPosition.x, touchPosition.y, 0});
    return view->InverseTransformPoint({world.x, world.y, 0}).xy();
}

BrickPos EditorScene::GetClosestBrickPos(Vec2 touchPosition) const {
    return EditorGrid::ClosestCell(ScreenToGrid(touchPosition), maxSize);
}

void EditorScene::UpdateHover() {
    SpriteRenderer* h = hover.Get();
    if (!h) return;
    // While a finger is down its position counts, not the mouse's.
    const Vec2 mouse = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition().xy();
    const BrickPos cell = GetClosestBrickPos(mouse);
    const bool show = level.IsInRange(cell) && !EventSystem::IsPointerOverUIAt(mouse) && pickBrick;
    h->GetNode()->SetActive(show);
    if (!show) return;
    const ElementDetailConfig& selected = Selected(pickBrick);
    const bool erase = !isLeftMouse || Input::GetMouseButton(1);
    const int turn = rotation ? rotation->rotationType : RotationType_Up;
    // The same rule as in PaintAt; change both together, or the marker shows other cells than the
    // stroke reckons with.
    const bool quarter = selected.rotation <= 0 && turn % 2 == 1;
    // The eraser marks one cell; a piece the cells its picture covers.
    const int w = erase ? 1 : (quarter ? selected.GetHeight() : selected.GetWidth());
    const int hh = erase ? 1 : (quarter ? selected.GetWidth() : selected.GetHeight());
    // BrickPosition also places the real piece in CreateBrick, so the marker lies where the piece
    // will.
    const Vec2 at = erase ? EditorGrid::CellCentre(cell, maxSize)
                          : EditorGrid::BrickPosition(BrickConfig{cell.x, cell.y, selected.id, turn, 0}, selected, maxSize);
    h->GetNode()->SetLocalPosition({at.x, at.y, 0});
    // A 3 by 2 piece at an odd turn has w = 2 and hh = 3, so the marker is two cells wide and
    // three high.
    h->size = {w * EditorGrid::kCell, hh * EditorGrid::kCell};
    h->color = erase ? Color::Rgb255(0xFF, 0x5A, 0x5F, 110) : Color::Rgb255(0x4C, 0xD9, 0x64, 90);
}

// ---- pieces

void EditorScene::CreateBrick(size_t index, const BrickConfig& brick) {
    Node* parent = ndBrickView.Get();
    Node* n = brickPrefab && parent ? Resources::Instantiate(brickPrefab, parent) : nullptr;
    if (n) {
        const ElementDetailConfig* detail = ConfigMan::Instance()->GetElementDetailConfig(brick.id);
        if (!detail) Log::Error("no editor piece:" + std::to_string(brick.id));
        // A piece whose id the catalogue lacks is still shown, with a default record, so it keeps
        // its place in the list.
        const ElementDetailConfig shown = detail ? *detail : ElementDetailConfig{};
        n->SetLocalScale(Vec3::One());
        const Vec2 p = EditorGrid::BrickPosition(brick, shown, maxSize);
        n->SetLocalPosition({p.x, p.y, 0});
        if (auto* view = n->GetComponent<EditorElementView>()) view->Init(brick, shown);
    }
    // Inserted even when no node could be made: the entries have to match bricksList index for
    // index, or onRemoved would take away the wrong node. The std::min keeps the position within
    // the vector, so index 7 with 5 entries appends at 5.
    currentBrickNodes.insert(currentBrickNodes.begin() + static_cast<std::ptrdiff_t>(std::min(index, currentBrickNodes.size())), Ref<Node>(n));
}

void EditorScene::RemoveBrickNode(size_t index) {
    if (index >= currentBrickNodes.size()) return;
    if (Node* n = currentBrickNodes[index].Get()) Destroy(n);
    // The entry goes even if its node is already gone; otherwise all later indices would be one
    // too high.
    currentBrickNodes.erase(currentBrickNodes.begin() + static_cast<std::ptrdiff_t>(index));
}

// Rebuilds the nodes from bricksList, placing them by maxSize, so both have to be final before the
// call.
void EditorScene::DrawBricks() {
    for (const Ref<Node>& n : currentBrickNodes)
        if (n) Destroy(n.Get());
    currentBrickNodes.clear();
    for (size_t i = 0; i < level.bricksList.size(); ++i) CreateBrick(i, level.bricksList[i]);
}

// The solution lines go as well, hence ShowHint. The undo stack stays, so a caller that moves on
// to another level has to clear it, as LoadLevelConfig does.
void EditorScene::ClearBricks() {
    level.ClearBricks();
    ShowHint();
    ShowCount();
}

void EditorScene::ShowGridLines() {
    Node* parent = ndLineView.Get();
    if (!parent) return;
    for (Node* old : parent->Children()) Destroy(old);
    if (!linePrefab) return;
    for (const EditorGrid::Line& line : EditorGrid::GridLines(level.width, level.height, maxSize)) {
        Node* n = Resources::Instantiate(linePrefab, parent);
        if (!n) return;
        n->SetLocalPosition({line.position.x, line.position.y, 0});
        if (auto* sprite = n->GetComponent<SpriteRenderer>()) sprite->size = line.size;
    }
}

void EditorScene::OnSizeChanged() {
    // The confirmation said so: a new size starts an empty grid.
    const EditorSize* size = editorSize.Get();
    if (!size) return;
    // Compared before the level takes over the new size, as afterwards the two would be equal.
    const bool changed = size->width != level.width || size->height != level.height;
    level.width = size->width;
    level.height = size->height;
    // Confirming the size the level already has keeps the pieces.
    if (!changed) return;
    ClearBricks();
    maxSize = EditorGrid::MaxSize(level.width, level.height);
    ShowGridLines();
}

// ---- views

void EditorScene::ShowHint() {
    if (Text* label = lblHint.Get()) {
        const bool have = !level.lineHints.empty();
        label->text = have ? "Have Hint" : "No Hint";
        label->color = have ? Color::White() : Color::Rgb255(0xFF, 0x5A, 0x5F);
    }
}

// The level's callbacks do not update the count, so code that changes bricksList has to call this
// afterwards.
void EditorScene::ShowCount() {
    if (EditorSize* size = editorSize.Get())
        if (EditorAddSub* count = size->blockNum.Get()) count->SetCount(static_cast<int>(level.bricksList.size()));
}

void EditorScene::SetStatus(const std::string& text) {
    if (Text* label = lblStatus.Get()) label->text = text;
    Log::Info("editor:" + text);
}

// ---- buttons

void EditorScene::OnUndoClicked() {
    if (level.Undo(Selected(pickBrick))) ShowCount();
}

void EditorScene::OnClearClicked() {
    if (level.bricksList.empty()) return;
    // The answer comes later, when the editor may be gone. The handler therefore holds a Ref and
    // checks it instead of capturing `this`.
    Ref<EditorScene> self(this);
    NoticeComponent::CreateAndPopYesNo("清空当前砖块，确认？", "Yes", "No",
                                       [self] {
                                           if (EditorScene* editor = self.Get()) editor->ClearBricks();
                                       },
                                       nullptr);
}

void EditorScene::OnEraserClicked() {
    PlayButtonSound();
    isLeftMouse = !isLeftMouse;
    // The caption names the mode the next click switches to, not the current one.
    if (Text* label = lblEraser.Get()) label->text = isLeftMouse ? "Eraser" : "Paint";
}

void EditorScene::LoadLevelConfig(bool next) {
    InputField* field = levelInputField.Get();
    const std::string text = field ? field->text() : std::string();
    int number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text has to be a number. For "12a" from_chars reads 12 and stops at the a, so
    // `end` falls short and nothing is opened; a number too large for int comes back as an error
    // in `ec`.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        Log::Error("not a level number:" + text);
        return;
    }
    // Zero and negative numbers such as -3 parse without error, so they are turned away here.
    if (number <= 0) return;
    ConfigMan* tables = ConfigMan::Instance();
    const std::string& group = GameMan::Instance()->editorGroup;
    const LevelConfig* found = tables->GetLevelConfig(number, levelListType, group);
    // Moves on only from a level that exists. If 12 is the last one, 12 becomes 13, nothing is
    // found, and an emptied grid with the number 13 is ready for a new level; another click stays
    // at 13.
    if (next && found) {
        ++number;
        if (field) field->SetTextWithoutNotify(std::to_string(number));
        found = tables->GetLevelConfig(number, levelListType, group);
    }
    if (found) {
        InitLevelConfig(*found);
    } else {
        // No such level: the pieces go, but the grid keeps its current size.
        ClearBricks();
        level.undoList.clear();
    }
    // Set after InitLevelConfig, which takes over the number stored in the table, so the number
    // asked for is the one that holds.
    level.currentLevelId = number;
}

void EditorScene::InitLevelConfig(const LevelConfig& levelConfig) {
    // Steps of another level do not undo into this one.
    level.undoList.clear();
    level.Load(levelConfig);
    if (EditorSize* size = editorSize.Get()) {
        // Taken off so that setting the size cannot run OnSizeChanged, which empties the grid when
        // the control's size differs from the level's.
        size->refreshAction = nullptr;
        size->SetSize(levelConfig.width, levelConfig.height);
        // Read back from the control, so the two agree even if it settles on a size other than the
        // one passed in.
        level.width = size->width;
        level.height = size->height;
        size->refreshAction = [this] { OnSizeChanged(); };
    }
    // Follows the final size and comes before DrawBricks, which places the pieces by it.
    maxSize = EditorGrid::MaxSize(level.width, level.height);
    DrawBricks();
    if (InputField* field = levelInputField.Get()) field->SetTextWithoutNotify(std::to_string(level.currentLevelId));
    // A touch that went on while the level opened paints nothing.
    needTouchEnd = Input::touchCount() > 0;
    ShowHint();
    ShowCount();
}

std::string EditorScene::WhyCannotTry() const {
    const LevelConfig painted = CreateLevelConfig();
    // With at least one piece painted, only BrickLevel decides; the template below counts for an
    // empty grid alone.
    if (!painted.bricks.empty()) return BrickLevel::WhyNotPlayable(painted);
    // An unpainted level plays its own template when the game has one.
    if (Resources::FilePath(MireloGameScene::LevelTemplatePath(painted.id), ".json").empty())
        return "Level " + std::to_string(painted.id) + " has nothing to try: paint a tap and a target first.";
    return "";
}

void EditorScene::OnTryClicked() {
    PlayButtonSound();
    if (const std::string why = WhyCannotTry(); !why.empty()) {
        NoticeComponent::CreateAndPopYes(why, nullptr);
        return;
    }
    // Handed to GameMan before the scene changes, because `level` belongs to this scene. DelayLoad
    // reads GameMan's levelConfig when an editor scene starts again.
    GameMan::Instance()->TryLevel(CreateLevelConfig());
    SceneManager::LoadScene("GameScene");
}

void EditorScene::OnSaveClicked() {
    PlayButtonSound();
    // Passed on without the checks made for trying and sharing, so an unfinished level can be sent
    // as well.
    GameMan::Instance()->SaveLevelConfig(CreateLevelConfig(), levelListType);
}

std::string EditorScene::WhyCannotShare(const LevelConfig& painted) {
    // Playability comes first: the notice about winning the level appears only for one that can be
    // played. Unlike in WhyCannotTry, an empty grid gets no exception for a template.
    std::string why = BrickLevel::WhyNotPlayable(painted);
    if (why.empty() && painted.lineHints.empty())
        why = "Try the level and win it first: the lines you draw become its solution.";
    return why;
}

void EditorScene::OnUploadClicked() {
    PlayButtonSound();
    if (const std::string why = WhyCannotShare(CreateLevelConfig()); !why.empty()) {
        NoticeComponent::CreateAndPopYes(why, nullptr);
        return;
    }
    // A level opened from the player's list replaces that one; any other is a new level.
    LevelMan::Instance()->TryUploadLevel(level.LevelDescription());
}

void EditorScene::OnBackClicked() {
    PlayButtonSound();
    LevelMan::Instance()->EndEditLevel();
    SceneManager::LoadScene("MyLevelScene");
}

void EditorScene::OnExportClicked() {
    PlayButtonSound();
    const LevelConfig painted = CreateLevelConfig();
    const std::string why = WhyCannotShare(painted);
    if (!why.empty()) {
        NoticeComponent::CreateAndPopYes(why, nullptr);
        return;
    }
    // A level of the table without bricks was written by hand: replacing it takes a yes.
    const LevelConfig* existing = ConfigMan::Instance()->GetLevelConfig(painted.id, LevelListType_Normal, GameMan::Instance()->editorGroup);
    // A number that is not in the table yet, or whose level has bricks, is written without asking.
    if (existing && existing->bricks.empty()) {
        Ref<EditorScene> self(this);
        // The handler keeps its own copy of `painted`, so what is written after the answer is the
        // level that was checked above, whatever has happened to the grid since.
        NoticeComponent::CreateAndPopYesNo("Level " + std::to_string(painted.id) + " was made by hand. Replace it with this one?",
                                           "Yes", "No",
                                           [self, painted] {
                                               if (EditorScene* editor = self.Get()) editor->Export(painted);
                                           },
                                           nullptr);
        return;
    }
    Export(painted);
}

void EditorScene::Export(const LevelConfig& painted) {
    LevelExport::Result written;
    std::string error;
    // On failure the editor's level number and input field stay unchanged.
    if (!LevelExport::Write(painted, Resources::Root(), written, error)) {
        NoticeComponent::CreateAndPopYes("Export failed: " + error, nullptr);
        return;
    }
    // Takes the number from the result rather than from `painted`, so the editor carries on under
    // the number that was written.
    level.currentLevelId = written.id;
    if (InputField* field = levelInputField.Get()) field->SetTextWithoutNotify(std::to_string(written.id));
    SetStatus("Level " + std::to_string(written.id) + " written");
    NoticeComponent::CreateAndPopYes("Level " + std::to_string(written.id) + " written to\n" + written.templateFile, nullptr);
}
