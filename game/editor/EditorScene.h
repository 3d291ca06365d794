#pragma once
// The level editor ("EditorScene"): a level maker paints a level on a grid of cells with the pieces
// of the palette (left button or a finger paints, right button or the eraser takes away, a drag
// paints a stroke), undoes, clears, loads a level of the table by number, tries the level in the
// game scene and comes back to it, saves it to the authoring server, exports it as a level file
// of the game (a level template and its solution lines) for the shipped set, and shares it with the
// other players on the game server.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelStorageData.h"
#include "game/editor/EditorLevel.h"
#include "game/gameplay/GameStep.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Camera;
class EditorPickBrick;
class EditorRotation;
class EditorSize;
class InputField;
class Prefab;
class Routine;
class SpriteRenderer;
class Text;
class TypeInfo;

class EditorScene : public Component {
public:
    static inline Ref<EditorScene> Instance;   // the live editor
    static void Reflect(TypeInfo& t);

    // --- set in the scene
    Ref<Text> lblHint;
    Ref<Node> fps;
    Ref<Camera> mCamera;
    Ref<EditorSize> editorSize;
    Ref<EditorPickBrick> pickBrick;
    Ref<EditorRotation> rotation;
    std::shared_ptr<Prefab> brickPrefab;
    Ref<Node> ndBrickView;
    std::shared_ptr<Prefab> linePrefab;
    Ref<Node> ndLineView;
    Ref<InputField> levelInputField;
    Ref<SpriteRenderer> hover;    // the cells under the pointer that the next piece covers
    Ref<Text> lblEraser;          // the eraser button's caption
    Ref<Text> lblStatus;          // what the last action did

    // --- state
    GameStep gameStep = GameStep_Editor;
    bool hasTouch = false;
    bool isLeftMouse = true;   // false: painting takes away
    Vec2 gridSize{15, 15};
    Vec2 maxSize{540, 960};
    EditorLevel level;         // bricksList, undoList, lineHints, currentLevelId
    std::vector<Ref<Node>> currentBrickNodes;
    LevelListType levelListType = LevelListType_Normal;
    bool needTouchEnd = false;
    static constexpr double kLoadDelay = 0.2;   // before the level of the game flow is opened

    // --- buttons
    void OnSaveClicked();
    void OnTryClicked();
    void OnUndoClicked();
    void OnClearClicked();
    void OnLoadClicked() { LoadLevelConfig(false); }
    void OnNextClicked() { LoadLevelConfig(true); }
    void OnExportClicked();
    void OnEraserClicked();
    // Shares the level with the other players (logging in first when needed): the level opened
    // from the player's own list is replaced, any other is uploaded as a new one.
    void OnUploadClicked();
    // To the player's own levels.
    void OnBackClicked();

    // --- helpers
    LevelConfig CreateLevelConfig() const { return level.CreateLevelConfig(); }
    void InitLevelConfig(const LevelConfig& levelConfig);
    void LoadLevelConfig(bool next);
    void ClearBricks();
    void DrawBricks();
    // Paints (or, with the eraser, takes away) at a window point.
    void TryAddBrick(Vec2 touchPosition);
    BrickPos GetClosestBrickPos(Vec2 touchPosition) const;
    // The grid point of a window point.
    Vec2 ScreenToGrid(Vec2 touchPosition) const;
    void ShowGridLines();
    // The notice a level maker sees for a level that cannot be tried ("" when it can).
    std::string WhyCannotTry() const;
    // What keeps a level from being shared or exported ("" when it can be): not playable, or not
    // yet won in a try-out (its solution is the lines that won it).
    static std::string WhyCannotShare(const LevelConfig& painted);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    // Keys, touches and the hover all follow input events, which wake the loop themselves.
    double SecondsUntilDue() const override { return kNotDue; }
    void OnDestroy() override;

private:
    Routine DelayLoad();
    void CreateBrick(size_t index, const BrickConfig& brick);
    void RemoveBrickNode(size_t index);
    void HandleKeys();
    void HandleTouches();
    void HandleRightButton();
    void UpdateHover();
    void PaintAt(Vec2 touchPosition, bool erase);
    void ShowHint();
    void ShowCount();
    void SetStatus(const std::string& text);
    void OnSizeChanged();
    void Export(const LevelConfig& painted);
    // Paint strokes of pieces bigger than a cell lay them side by side, not on every cell.
    std::optional<BrickPos> strokeLast;
    bool rightErasing = false;
};
