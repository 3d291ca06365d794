#pragma once
// The controller of the game scene: loads the level, turns the first finger into lines from port
// to port, checks after every line whether the water can run, lets it run, and tells the outcome.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/config/LevelConfig.h"
#include "game/gameplay/GameStep.h"
#include "game/gameplay/Pair.h"
#include "game/gameplay/PipePort.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Button;
class Camera;
class Line;
class LineRenderer;
class Prefab;
class TypeInfo;

class MireloGameScene : public Component {
public:
    // The running game scene, empty between scenes.
    static inline Ref<MireloGameScene> Instance;
    // Which level the next game scene plays, until the game flow chooses it: a whole record
    // (the validator, tests), else the level of this number from the level table.
    static inline std::optional<LevelConfig> configToLoad;
    static inline int levelToLoad = 1;
    // A template to play instead of the numbered one (tests with their own small levels).
    static inline std::shared_ptr<Prefab> templateToLoad;

    // --- set in the scene
    Ref<Camera> mCamera;
    Ref<Node> ndGameView;
    Ref<Node> ndLineView;
    Ref<Node> ndHintView;
    std::shared_ptr<Prefab> lineContainerPrefab;
    float linePointsMinDistance = 0.1f;
    float lineWidth = 0.3f;
    std::shared_ptr<Prefab> waterLinePrefab;
    Ref<Node> ndFail;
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
    bool hasTouch = false;
    Ref<Line> currentLine;
    Ref<Node> currentTransform;
    int startLineSortingOrder = -129;
    std::shared_ptr<PipePort> currentStartPort;
    std::vector<Pair> pipePairs;
    std::vector<std::shared_ptr<PipePort>> pipePorts;
    std::vector<std::shared_ptr<PipePort>> startPorts;
    std::vector<std::shared_ptr<PipePort>> finishPorts;
    std::vector<Ref<Node>> finishs;
    int pourWaterAnimCount = 0;
    int cleanAnimCount = 0;

    static void Reflect(TypeInfo& t);

    // --- level
    void Init();
    // Loads the template of `config.id` under `ndGameView` and takes over its ports and targets.
    // False (logged) when there is no such template; the scene then has nothing to play.
    bool InitLevelConfig();
    static std::string LevelTemplatePath(int id);
    // The level table's entry at `id` (the last one beyond the end).
    static LevelConfig LevelFromTable(int id);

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
    void ResetPorts();
    bool IsGameWin();
    void PourWater(const std::shared_ptr<PipePort>& port);
    void DoPourWater(const std::shared_ptr<PipePort>& targetPort);
    void DrawPourWater(const std::shared_ptr<PipePort>& port);
    void ShowPourWaterAnim(const std::shared_ptr<PipePort>& p1, const std::shared_ptr<PipePort>& p2,
                           const Ref<Line>& line, bool isReverse);
    void OnPourWaterAnimEnd(const std::shared_ptr<PipePort>& p2);
    static void UpdateColorGradient(LineRenderer* lineRenderer, Color color);
    static void UpdateLineWidth(LineRenderer* lineRenderer, float width);

    // --- outcome
    void OnWin();
    void OnFail();

    static constexpr float kPortReach = 0.3f;       // a line ends within this of a free port
    static constexpr float kObstacleMargin = 0.015f; // a segment keeps this far from obstacles
    static constexpr float kWaterWidth = 0.23f;
    static constexpr float kWaterSecondsPerUnit = 0.25f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCleanEnd();
    static void SetActive(const Ref<Node>& node, bool active);
};
