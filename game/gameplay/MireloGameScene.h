#pragma once
// The controller of the game scene: chooses and loads the level, turns the first finger into lines
// from port to port, checks after every line whether the water can run, lets it run, and sequences
// what follows (interstitial, win dialog or a plain restart). It also carries the scene's buttons:
// retry, home, the helping items (hint, step back, skip) and the try-out group of the level makers.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/config/LevelConfig.h"
#include "game/frame/BackHandler.h"
#include "game/gameplay/Board.h"
#include "game/gameplay/GameStep.h"
#include "game/gameplay/Pair.h"
#include "game/gameplay/PipePort.h"
#include "game/online/ServerLevelConfig.h"
#include "game/config/ItemType.h"

#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Button;
class Camera;
class Line;
class LineRenderer;
class Prefab;
class Routine;
class Text;
class TypeInfo;

class MireloGameScene : public Component, public IBackHandler {
public:
    // The running game scene, empty between scenes.
    static inline Ref<MireloGameScene> Instance;
    // The level played is the game flow's (GameMan.CurrentLevel(), or GameMan.levelConfig in a
    // try-out). A template to build instead of the numbered one (tests with their own small levels).
    static inline std::shared_ptr<Prefab> templateToLoad;

    // --- set in the scene
    Ref<Camera> mCamera;
    Ref<Node> fps;
    Ref<Node> ndNormal;
    Ref<Node> ndEditor;
    Ref<Text> lblLevel;
    Ref<Text> lblEditorLevel;
    Ref<Node> ndGameView;
    Ref<Node> ndLineView;
    Ref<Node> ndHintView;
    std::shared_ptr<Prefab> lineContainerPrefab;
    float linePointsMinDistance = 0.1f;
    float lineWidth = 0.3f;
    std::shared_ptr<Prefab> waterLinePrefab;
    Ref<Node> ndFail;
    Ref<Node> ndLeftTop;
    Ref<Node> ndHint;
    Ref<Node> ndStepBack;
    Ref<Node> ndSkip;
    Ref<Node> ndSuccesss;
    Ref<Node> handGuide;
    Ref<Button> btnRefresh;
    Ref<Button> btnHome;

    // --- state
    GameStep gameStep = GameStep_Draw;
    LevelConfig config;
    std::optional<ServerLevelConfig> serverConfig;   // the challenge level played, when one is
    bool hasTouch = false;
    Ref<Line> currentLine;
    Ref<Node> currentTransform;
    int startLineSortingOrder = -129;
    std::shared_ptr<PipePort> currentStartPort;
    std::vector<Pair> pipePairs;
    LevelListType levelListType = LevelListType_Normal;
    int currentDiamonds = 0;                          // passed to the win dialog; nothing sets it
    std::optional<std::vector<LineHint>> cacheLineHints;   // a try-out's drawn lines, once it is won
    std::vector<std::shared_ptr<PipePort>> pipePorts;
    std::vector<std::shared_ptr<PipePort>> startPorts;
    std::vector<std::shared_ptr<PipePort>> finishPorts;
    std::vector<Ref<Node>> finishs;
    int pourWaterAnimCount = 0;
    int cleanAnimCount = 0;
    // The water rule: the level's pipes and the finished lines (pipePairs are their views, in the
    // same order), and the pour shown once the water runs.
    Board board;
    std::optional<Board::Pour> pour;

    static void Reflect(TypeInfo& t);

    // --- level and views
    void Init();
    void InitViews();
    // The level of GameMan.CurrentLevel() in the current list (the last one beyond the end); empty
    // when the list has no levels at all.
    static std::optional<LevelConfig> ChooseLevel();
    // The chosen server level, its play counted; absent when it cannot be read.
    std::optional<LevelConfig> ChooseChallenge();
    // Loads the template of `config.id` under `ndGameView` and takes over its ports and targets.
    // False (logged) when there is no such template; the scene then has nothing to play.
    bool InitLevelConfig();
    // The board of the level's pipes and ports (each port's id is its index in pipePorts).
    void BuildBoard();
    static std::string LevelTemplatePath(int id);
    // What a level is built from: its painted pieces when it has any (a try-out, a server level),
    // else the shipped template of its number. Null with `error` when neither can be had; `path`
    // names it for the log.
    static std::shared_ptr<Prefab> LevelTemplate(const LevelConfig& level, std::string& path, std::string* error);
    bool IsItemInUse(ItemType type) const;
    static bool IsTryLevel();
    static bool HasTopUI();
    static int GetLineCount() { return 0; }
    bool HasReward() const;

    // --- drawing
    void StartTouch();
    bool OnTouchBegan(Vec2 touchPosition, int touchId);
    void OnTouchMoved(Vec2 touchPosition, int touchId);
    void OnTouchEnd(Vec2 touchPosition, int touchId);
    void Draw(Vec2 touchPosition);
    void StartDraw(Node* selectTransform);
    void EndDraw(const std::shared_ptr<PipePort>& port);
    std::shared_ptr<PipePort> GetPipePort(const Node* p) const;
    std::shared_ptr<PipePort> GetClosestPort(float x, float y, float z) const;
    bool IsHitted(Vec2 lastPoint, Vec2 currentPos) const;
    Vec3 ConvertToWorldPoint(Vec2 touchPosition) const;

    // --- water
    void CheckWin();
    bool IsAllPortUsed() const;
    bool IsAllFinishPortPoured() const;
    void DrawPourWater(const std::shared_ptr<PipePort>& port);
    void ShowPourWaterAnim(const std::shared_ptr<PipePort>& p1, const std::shared_ptr<PipePort>& p2,
                           const Ref<Line>& line, bool isReverse);
    void OnPourWaterAnimEnd(const std::shared_ptr<PipePort>& p2);
    static void UpdateColorGradient(LineRenderer* lineRenderer, Color color);
    static void UpdateLineWidth(LineRenderer* lineRenderer, float width);

    // --- outcome
    void OnWin();
    void OnFail();
    Routine DelayShowAds(bool hasReward);
    Routine DelayShowWin(bool hasReward);
    Routine DelayShowFailAds();
    Routine DelayShowFail();
    void ShowWinDialog(bool hasReward);
    static constexpr double kWinAdsDelay = 2.0;    // after the water stops
    static constexpr double kWinDialogDelay = 0.9; // after the interstitial (or none)
    static constexpr double kFailAdsDelay = 1.5;
    static constexpr double kFailReloadDelay = 0.3;

    // --- buttons
    void RetryClicked();
    void OnHomeClicked();
    void SkinClicked();
    void BackClicked();
    // Back leaves the level as the home control does (a try-out goes back to the editor).
    void OnBackPressed() override;
    void OnNextClicked();
    void OnSaveClicked();

    // --- helping items
    void DrawHintLine();
    void DrawHintLineInner(const LineHint& lineHint);
    void InitHandGuide();
    void UseStepBack();
    bool CanUseItem(ItemType type) const;
    void UseItem(ItemType type);
    void OnHintClicked();
    void OnUndoClicked();
    void OnSkipClicked();
    void CacheHintsPoints();
    static std::vector<PointPos> ConvertPoints(const std::vector<Vec2>& points);
    static constexpr float kHintLowAlpha = 0.35f;    // hint lines fade to this and back
    static constexpr float kHintPulseSeconds = 0.7f;  // one way of a breath
    static constexpr int kHintBreaths = 3;            // then they rest at full alpha

    static constexpr float kPortReach = 0.3f;       // a line ends within this of a free port
    static constexpr float kObstacleMargin = 0.015f; // a segment keeps this far from obstacles
    static constexpr float kWaterWidth = 0.23f;
    static constexpr float kWaterSecondsPerUnit = 0.25f;
    // A refused segment flashes red at the line's tip; a failed level marks every dry target.
    static constexpr Color kRefusedColor{0.93f, 0.22f, 0.2f, 0.95f};
    static constexpr float kRefusedFlashScale = 0.8f;
    static constexpr float kRefusedFlashSeconds = 0.35f;
    static constexpr int kRefusedFlashOrder = 250;   // over every line, under the controls
    static constexpr float kDryMarkRise = 0.8f;
    static constexpr float kDryMarkScale = 0.55f;
    static constexpr int kDryMarkOrder = 320;

    // Sets a port's use and its look (joined ports are filled in, free ones glow).
    static void MarkPort(const std::shared_ptr<PipePort>& port, bool used);
    // The undo and hint buttons look disabled while they have nothing to do.
    void RefreshItemButtons();
    Ref<Node> refusedFlash;   // the red flash of a refused segment while it shows

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    // Drawing answers touches, which wake the loop themselves; the win check waits for the water.
    double SecondsUntilDue() const override { return gameStep == GameStep_CheckWin ? 0 : kNotDue; }
    void OnDestroy() override;

private:
    void OnCleanEnd();
    void OnLineRefused(Vec2 tip);
    void MarkDryTargets();
    void PulseHintLines();
    void StopHintBreath();
    void SetHintAlpha(float alpha);
    float hintAlpha = 1;
    static void SetActive(const Ref<Node>& node, bool active);
};
