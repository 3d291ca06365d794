/*
 * Runs one level from its template to the win dialog or the reload. Start picks the level record
 * and builds views and board; Update then acts on gameStep, reading touches while drawing and
 * waiting for moving water afterwards. EndDraw joins two ports in the board and adds a pair, and
 * once the water runs, each finished water line starts the next. Board port ids index pipePorts
 * and board line numbers index pipePairs, so these lists must keep the board's order. Adverts and
 * animations call back through Refs, as the scene may be gone by then.
 */
#include "game/gameplay/MireloGameScene.h"

#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Seam.h"
#include "engine/core/TweenManager.h"
#include "engine/core/Tweens.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "game/config/AppConstant.h"
#include "game/config/ConfigMan.h"
#include "game/config/Constant.h"
#include "game/frame/AudioHelper.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/DialogManager.h"
#include "game/frame/Utils.h"
#include "game/gameplay/Bathtub.h"
#include "game/gameplay/BrickLevel.h"
#include "game/gameplay/EconomyScreens.h"
#include "game/gameplay/GameMan.h"
#include "game/online/HttpMan.h"
#include "game/online/LevelMan.h"
#include "game/gameplay/GuidePath.h"
#include "game/gameplay/LevelComponent.h"
#include "game/gameplay/Line.h"
#include "game/gameplay/LineAnimator.h"
#include "game/gameplay/Pipe.h"
#include "game/gameplay/PlayScreens.h"
#include "game/player/ABTestType.h"
#include "game/player/PlayerMan.h"
#include "game/player/RewardedVideo.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyseManager.h"

#include <algorithm>
#include <unordered_set>

void MireloGameScene::Reflect(TypeInfo& t) {
    t.Field("mCamera", &MireloGameScene::mCamera)
        .Field("fps", &MireloGameScene::fps)
        .Field("ndNormal", &MireloGameScene::ndNormal)
        .Field("ndEditor", &MireloGameScene::ndEditor)
        .Field("lblLevel", &MireloGameScene::lblLevel)
        .Field("lblEditorLevel", &MireloGameScene::lblEditorLevel)
        .Field("ndLeftTop", &MireloGameScene::ndLeftTop)
        .Field("ndGameView", &MireloGameScene::ndGameView)
        .Field("ndLineView", &MireloGameScene::ndLineView)
        .Field("ndHintView", &MireloGameScene::ndHintView)
        .Field("lineContainerPrefab", &MireloGameScene::lineContainerPrefab)
        .Field("linePointsMinDistance", &MireloGameScene::linePointsMinDistance)
        .Field("lineWidth", &MireloGameScene::lineWidth)
        .Field("waterLinePrefab", &MireloGameScene::waterLinePrefab)
        .Field("ndFail", &MireloGameScene::ndFail)
        .Field("ndHint", &MireloGameScene::ndHint)
        .Field("ndStepBack", &MireloGameScene::ndStepBack)
        .Field("ndSkip", &MireloGameScene::ndSkip)
        .Field("ndSuccesss", &MireloGameScene::ndSuccesss)
        .Field("handGuide", &MireloGameScene::handGuide)
        .Field("btnRefresh", &MireloGameScene::btnRefresh)
        .Field("btnHome", &MireloGameScene::btnHome)
        .Handler("RetryClicked", &MireloGameScene::RetryClicked)
        .Handler("OnHomeClicked", &MireloGameScene::OnHomeClicked)
        .Handler("SkinClicked", &MireloGameScene::SkinClicked)
        .Handler("BackClicked", &MireloGameScene::BackClicked)
        .Handler("OnNextClicked", &MireloGameScene::OnNextClicked)
        .Handler("OnSaveClicked", &MireloGameScene::OnSaveClicked)
        .Handler("OnHintClicked", &MireloGameScene::OnHintClicked)
        .Handler("OnUndoClicked", &MireloGameScene::OnUndoClicked)
        .Handler("OnSkipClicked", &MireloGameScene::OnSkipClicked);
}

// ---- lifecycle

void MireloGameScene::Awake() {
    Instance = this;
    // The data layer, when a test opens the scene without the first scene (it starts once): before
    // any control of the scene reads the player record.
    if (DataStart* start = Seam<DataStart>::Get())
        start->StartGame();
    else
        Log::Error("MireloGameScene: nothing starts the data layer");
}

// The order matters: the level record is chosen first, Init builds the views and the board from
// it, and the hint lines come last because InitViews hides their view.
void MireloGameScene::Start() {
    Utils::MoveBelowNotch(ndLeftTop.Get());
    SetActive(fps, false);
    GameMan* flow = GameMan::Instance();
    levelListType = flow->levelListType;
    // A try-out plays the record the authoring tools put in levelConfig.
    if (LevelMan::Instance()->playingChallenge) {
        flow->levelConfig = ChooseChallenge();
        // A challenge that cannot be read leaves the challenge: the table's level plays instead.
        if (!flow->levelConfig) {
            LevelMan::Instance()->ChooseNormalLevel();
            if (!flow->tryLevel) flow->levelConfig = ChooseLevel();
        }
    } else if (!flow->tryLevel) {
        flow->levelConfig = ChooseLevel();
    }
    if (flow->levelConfig) {
        // The scene plays its own copy; OnSaveClicked and BackClicked write recorded lines back to
        // the flow's record.
        config = *flow->levelConfig;
    } else {
        // With no record at all the current level's number is still enough to look up a template,
        // though there are no solution lines to hint with.
        config = LevelConfig{};
        config.id = flow->CurrentLevel();
    }
    Init();
    if (IsTryLevel() || IsItemInUse(ItemType_HINT) || config.id == 1) DrawHintLine();
    // Needed here as well as in DrawHintLine, since on most starts no hint is drawn and the undo
    // button must begin disabled.
    RefreshItemButtons();
    AnalyseManager::Instance()->SetTrackValue("Scene", "GameScene" + std::to_string(config.id));
}

// Returns a copy of the table's record. With 40 levels and a current level of 41, the first lookup
// finds nothing and level 40 is returned, so config.id is then 40 and not 41.
std::optional<LevelConfig> MireloGameScene::ChooseLevel() {
    ConfigMan* tables = ConfigMan::Instance();
    GameMan* flow = GameMan::Instance();
    const LevelListType type = flow->levelListType;
    const std::string group = PlayerMan::Instance()->GetGroup(ABTestType_Level);
    LevelConfig* found = tables->GetLevelConfig(flow->CurrentLevel(), type, group);
    // Beyond the last level the last one plays again.
    if (!found) found = tables->GetLevelConfig(tables->GetMaxLevel(type), type, group);
    if (!found) {
        Log::Error("no level to play:" + std::to_string(flow->CurrentLevel()));
        return std::nullopt;
    }
    return *found;
}

// Leaves serverConfig set when it succeeds, because InitViews takes the title from it. On failure
// it is reset, so that the table level played instead is titled by its number.
std::optional<LevelConfig> MireloGameScene::ChooseChallenge() {
    serverConfig = LevelMan::Instance()->GetCurrentLevelConfig();
    std::optional<LevelConfig> level = serverConfig ? serverConfig->CreateLevelConfig() : std::nullopt;
    if (!level) {
        Log::Error("no challenge level to play at " + std::to_string(LevelMan::Instance()->levelIdx));
        serverConfig.reset();
        return std::nullopt;
    }
    // Counted each time a scene starts with a readable challenge, so a retry, which loads the
    // scene again, counts again.
    HttpMan::Instance()->AddChallengeLevelCount(level->id, nullptr);
    return level;
}

void MireloGameScene::Init() {
    gameStep = GameStep_Draw;
    InitViews();
    InitLevelConfig();
    // The rating prompt comes once a run, on the first visit of frontier level 3, 8, 13 …
    GameMan* flow = GameMan::Instance();
    PlayerMan* player = PlayerMan::Instance();
    if (!LevelMan::Instance()->playingChallenge && config.id % 5 == 3 && !flow->showedRate && !player->player.rated && config.id == player->GetLevel()) {
        if (PlayScreens* screens = Seam<PlayScreens>::Get()) screens->PopRate();
        // Set even when there is no screen to show the prompt, so the question is not tried again
        // during this run.
        flow->showedRate = true;
    }
}

void MireloGameScene::InitViews() {
    const bool tryLevel = IsTryLevel();
    // Both panels are switched off before the right one goes on, so the state saved in the scene
    // does not matter.
    SetActive(ndEditor, false);
    SetActive(ndNormal, false);
    SetActive(tryLevel ? ndEditor : ndNormal, true);
    // A shared level is known by its author, its number being the server's.
    const std::string title = serverConfig ? "By " + (serverConfig->playerName.empty() ? "Player_" + std::to_string(serverConfig->playerId)
                                                                                     : serverConfig->playerName)
                                           : "Level " + std::to_string(config.id);
    // The text component may be missing; the level then plays without a title.
    if (Text* t = (tryLevel ? lblEditorLevel : lblLevel).Get()) t->text = title;
    SetActive(ndFail, false);
    SetActive(ndSuccesss, false);
    SetActive(ndHintView, false);
    SetActive(ndStepBack, false);
    // The skip button appears once failCount has reached 3.
    SetActive(ndSkip, GameMan::Instance()->failCount > 2);
    InitHandGuide();
}

// An unlock is looked up by item, level list and level number together, so the same number in
// another list has its own.
bool MireloGameScene::IsItemInUse(ItemType type) const {
    return PlayerMan::Instance()->IsItemUse(type, GameMan::Instance()->levelListType, config.id);
}

bool MireloGameScene::IsTryLevel() { return GameMan::Instance()->tryLevel; }

bool MireloGameScene::HasTopUI() { return DialogManager::Instance()->HasDialog(); }

// A try-out counts as rewarded; otherwise the reward belongs to the level at the unlock frontier,
// as in OnWin.
bool MireloGameScene::HasReward() const {
    return IsTryLevel() || config.id == GameMan::Instance()->GetUnlockLevel();
}

// Asks HasInstance first, so that tearing the scene down works with these managers only while they
// exist. The looping water sound is stopped here for the cases where the player leaves while it
// runs.
void MireloGameScene::OnDestroy() {
    if (AudioPlayer::HasInstance()) {
        AudioPlayer::Instance()->StopEffectByKey("fight", true);
        AudioPlayer::Instance()->StopEffectByKey("pour_water", true);
        AudioPlayer::Instance()->ClearAll();
    }
    if (DialogManager::HasInstance()) DialogManager::Instance()->CloseAll();
    Utils::DoGC(false);
    // A newer scene may already have put itself here in Awake, and its pointer must not be
    // cleared.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void MireloGameScene::Update() {
    // Touches are read in the draw step alone, and not while a dialog is open. The win and end
    // steps do nothing here; their routines carry on from there.
    switch (gameStep) {
        case GameStep_Draw:
            if (!DialogManager::Instance()->HasDialog()) StartTouch();
            break;
        case GameStep_CheckWin:
            // Zero means that no water line is moving. The verdict can rest on this because
            // OnPourWaterAnimEnd starts the following lines in the same call that takes the
            // finished one off the count.
            if (pourWaterAnimCount == 0) {
                if (IsAllFinishPortPoured())
                    OnWin();
                else
                    OnFail();
            }
            break;
        default:
            break;
    }
}

void MireloGameScene::SetActive(const Ref<Node>& node, bool active) {
    if (Node* n = node.Get()) n->SetActive(active);
}

// ---- level

std::string MireloGameScene::LevelTemplatePath(int id) {
    // 7 gives "Level 07", 12 gives "Level 12", and a negative id gets no zero in front.
    const std::string number = (id >= 0 && id <= 9 ? "0" : "") + std::to_string(id);
    return AppConstant::GamePrefix + "Prefabs/Levels/Level " + number;
}

// A level with bricks is built from them, any other is loaded by its number. `path` is set on both
// ways so that the caller can name the level in an error message.
std::shared_ptr<Prefab> MireloGameScene::LevelTemplate(const LevelConfig& level, std::string& path, std::string* error) {
    path = LevelTemplatePath(level.id);
    if (level.bricks.empty()) return Resources::LoadPrefab(path, error);
    path += " (painted)";
    return BrickLevel::BuildPrefab(level, error);
}

// A template in templateToLoad wins over the level's own. When this returns false the port lists
// have not been filled, which is how LevelValidator notices that there is nothing to play.
bool MireloGameScene::InitLevelConfig() {
    std::string path = templateToLoad ? templateToLoad->Path() : "";
    std::string error;
    std::shared_ptr<Prefab> prefab = templateToLoad ? templateToLoad : LevelTemplate(config, path, &error);
    if (!prefab) {
        Log::Error("no level template:" + path + (error.empty() ? "" : " (" + error + ")"));
        return false;
    }
    Node* level = Resources::Instantiate(prefab, ndGameView.Get());
    if (!level) return false;
    level->SetLocalScale(Vec3::One());
    level->SetLocalPosition({0, 0, 0});
    level->SetLocalRotation(0);
    auto* levelComponent = level->GetComponent<LevelComponent>();
    if (!levelComponent) {
        Log::Error("level template without a LevelComponent:" + path);
        return false;
    }
    // Fills the component's lists, so it has to come before the four getters below.
    levelComponent->Init();
    pipePorts = levelComponent->GetPipePorts();
    startPorts = levelComponent->GetStartPorts();
    finishPorts = levelComponent->GetFinishPorts();
    finishs = levelComponent->GetFinishs();
    // Needs the lists just copied, and gives each port its board id.
    BuildBoard();
    return true;
}

// Adds the pipes to the board in list order, because later code finds a port with pipePorts[id].
// Reordering pipePorts after this would send water to the wrong ports.
void MireloGameScene::BuildBoard() {
    board = Board{};
    // An earlier pour belongs to the board that was just replaced.
    pour.reset();
    // Sets, not lookups in the lists: a level may hold thousands of taps and targets.
    const std::unordered_set<std::shared_ptr<PipePort>> taps(startPorts.begin(), startPorts.end());
    const std::unordered_set<std::shared_ptr<PipePort>> targets(finishPorts.begin(), finishPorts.end());
    // The level lists each pipe's ports together.
    for (size_t first = 0; first < pipePorts.size();) {
        // Finds the end of one pipe's run of ports. For a tap with one port followed by a pipe
        // with two, the runs are 0 to 1 and then 1 to 3, with the end left out.
        size_t end = first + 1;
        while (end < pipePorts.size() && pipePorts[end]->pipe.Get() == pipePorts[first]->pipe.Get()) ++end;
        // The first port decides for the whole pipe, which works because LevelComponent puts all
        // ports of a pipe in the same list.
        const Board::Kind kind = taps.contains(pipePorts[first])      ? Board::Kind::Tap
                                 : targets.contains(pipePorts[first]) ? Board::Kind::Target
                                                                      : Board::Kind::Pipe;
        const Board::Pipe pipe = board.AddPipe(kind, static_cast<int>(end - first));
        // Ports are numbered inside their pipe from 0, so i - first is the port's place in it.
        for (size_t i = first; i < end; ++i) pipePorts[i]->id = board.PortOf(pipe, static_cast<int>(i - first));
        first = end;
    }
}

// ---- drawing

void MireloGameScene::StartTouch() {
    // One finger draws: just the touch at index 0 is read, and further fingers are ignored.
    if (Input::touchCount() == 0) return;
    Touch touch = Input::GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            // Remembers whether this touch really began a line. Without it, a finger that came
            // down on a button or on empty ground would go on to the move and end handlers.
            hasTouch = OnTouchBegan(touch.position, touch.fingerId);
            break;
        case TouchPhase::Moved:
            if (hasTouch) OnTouchMoved(touch.position, touch.fingerId);
            break;
        case TouchPhase::Ended:
        // A cancelled touch is treated like a lifted one, so an unfinished line does not stay
        // behind.
        case TouchPhase::Canceled:
            if (hasTouch) {
                OnTouchEnd(touch.position, touch.fingerId);
                hasTouch = false;
            }
            break;
        case TouchPhase::Stationary:
            break;
    }
}

// Starts a line at the first free port under the finger and tells whether it did. Controls on top
// of the board take the touch first, and several overlapping colliders are tried in turn until one
// belongs to a free port.
bool MireloGameScene::OnTouchBegan(Vec2 touchPosition, int) {
    if (EventSystem::IsPointerOverUIAt(touchPosition)) return false;
    if (gameStep != GameStep_Draw) return false;
    Vec3 world = ConvertToWorldPoint(touchPosition);
    for (Collider2D* hit : Physics2D::OverlapPointAll(world.xy())) {
        Node* hitNode = hit->node();
        // The tag sorts out the colliders that can be ports; GetPipePort then checks that the node
        // really is one of this level's.
        if (hitNode->tag != "Player") continue;
        currentStartPort = GetPipePort(hitNode);
        if (currentStartPort && !currentStartPort->used) {
            // Taken at once, so that the port shows as joined while the line is still being drawn.
            // OnTouchEnd frees it again if the line reaches nothing.
            MarkPort(currentStartPort, true);
            StartDraw(hitNode);
            if (currentLine) return true;
            MarkPort(currentStartPort, false);   // the line template is broken: leave the port free
            return false;
        }
    }
    return false;
}

void MireloGameScene::OnTouchMoved(Vec2 touchPosition, int) {
    if (gameStep == GameStep_Draw) Draw(touchPosition);
}

// Makes the line node and sets its look before any segment exists, since segments copy these
// values when they are made. On failure currentLine stays empty, which OnTouchBegan checks.
void MireloGameScene::StartDraw(Node* selectTransform) {
    currentTransform = selectTransform;
    Node* lineNode = lineContainerPrefab ? Resources::Instantiate(lineContainerPrefab, ndLineView.Get()) : nullptr;
    currentLine = lineNode ? lineNode->GetComponent<Line>() : nullptr;
    Line* line = currentLine.Get();
    if (!line) {
        Log::Error("the line template has no Line");
        if (lineNode) Destroy(lineNode);
        return;
    }
    line->SetLineColor(Color::White());
    line->SetPointsMinDistance(linePointsMinDistance);
    line->SetLineWidth(lineWidth);
    // Each line takes the next order, so a later line lies above the earlier ones. Hint lines draw
    // from the same counter.
    line->SetLineOrderId(startLineSortingOrder++);
    // The line starts at the port's own position, not where the finger came down.
    line->AddPoint(selectTransform->GetPosition().xy(), true);
    SetActive(handGuide, false);
    SetActive(ndHintView, false);
    StopHintBreath();   // hidden lines that breathe on would keep frames coming
    // From the first line on, the hint button makes way for the undo button.
    SetActive(ndHint, false);
    SetActive(ndStepBack, true);
}

void MireloGameScene::Draw(Vec2 touchPosition) {
    Line* line = currentLine.Get();
    if (!line) return;   // the line was finished; the finger is still down
    Vec2 p = ConvertToWorldPoint(touchPosition).xy();
    Vec2 last;
    bool hadPoint;
    if (line->HasPoint()) {
        last = line->GetLastPoint();
        hadPoint = true;
    } else {
        // A line without a point gets a start just beside the finger, so that the obstacle test
        // below has a short way to check.
        last = {p.x + 0.01f, p.y};
        hadPoint = false;
    }
    // The refused point is not added, so the next move is tested from the same last point and the
    // finger can lead the line around the obstacle.
    if (IsHitted(last, p)) {   // the line waits at its last point and says why
        OnLineRefused(last);
        return;
    }
    // A move shorter than the minimum distance adds no point, and then no port is looked for
    // either. A line that had no point stops here too, after taking its first one.
    if (!line->AddPoint(p, false) || !hadPoint) return;
    if (auto port = GetClosestPort(p.x, p.y, 0)) EndDraw(port);
}

// Sweeps a circle along the whole way between the two points, so a fast finger cannot jump over a
// thin obstacle. The radius keeps the line's middle away from obstacles, and for points 0.3 apart
// the sweep is 0.31 long.
bool MireloGameScene::IsHitted(Vec2 lastPoint, Vec2 currentPos) const {
    Vec2 d = currentPos - lastPoint;
    // The mask has a single bit set, so colliders on other layers, such as those of ports
    // elsewhere, do not stop the line.
    RaycastHit2D hit = Physics2D::CircleCast(lastPoint, kObstacleMargin, d.Normalized(), d.Length() + 0.01f,
                                             1u << Layers::Forbidden);
    return static_cast<bool>(hit);
}

// Compares node identity; null means that the node is not a port of this level.
std::shared_ptr<PipePort> MireloGameScene::GetPipePort(const Node* p) const {
    for (const auto& port : pipePorts)
        if (port->port == p) return port;
    return nullptr;
}

// Returns the first free port in list order that lies within reach, which need not be the nearest
// when two are in reach. The port the line started from is left out, or the line would end where
// it began.
std::shared_ptr<PipePort> MireloGameScene::GetClosestPort(float x, float y, float z) const {
    Vec3 at{x, y, z};
    for (const auto& port : pipePorts) {
        if (port == currentStartPort || port->used) continue;
        Node* n = port->port.Get();
        if (n && Vec3::Distance(n->GetPosition(), at) < kPortReach) return port;
    }
    return nullptr;
}

// Closes the current line at `port`. The board is asked first, and if it refuses nothing has been
// changed yet: the port stays free and the line can be drawn on.
void MireloGameScene::EndDraw(const std::shared_ptr<PipePort>& port) {
    Line* line = currentLine.Get();
    if (!line || !currentStartPort) return;
    // The board holds the line; pipePairs are its views, in the same order.
    if (!board.Join(currentStartPort->id, port->id)) {
        Log::Error("MireloGameScene: the board refuses a line between these ports");
        return;
    }
    // Leads the line to the port's own position. AddPoint still drops this point when the finger
    // is already closer than the minimum distance.
    if (Node* n = port->port.Get()) line->AddPoint(n->GetPosition().xy(), false);
    MarkPort(port, true);
    // Must come before CheckWin, which may start the water at once and then finds this line in
    // pipePairs by its number.
    pipePairs.push_back(Pair{currentStartPort, port, currentLine});
    CheckWin();
    // From here on OnTouchEnd and Draw find no current line, so the finger that is still down
    // cannot change or destroy the finished one.
    currentLine = nullptr;
    RefreshItemButtons();
}

// Takes back a line that reached no port. A finished line has already cleared currentLine and is
// left alone, and the board needs no change because an unfinished line was never joined in it.
void MireloGameScene::OnTouchEnd(Vec2, int) {
    if (gameStep != GameStep_Draw || !currentLine) return;
    if (currentStartPort) MarkPort(currentStartPort, false);
    Destroy(currentLine->node());
    currentStartPort = nullptr;
    currentLine = nullptr;
}

Vec3 MireloGameScene::ConvertToWorldPoint(Vec2 touchPosition) const {
    Camera* camera = Camera::main();
    Vec3 world = camera ? camera->ScreenToWorldPoint({touchPosition.x, touchPosition.y, 0})
                        : Vec3{touchPosition.x, touchPosition.y, 0};
    // Lines and port checks work in the plane z = 0, whatever depth the camera gives back.
    world.z = 0;
    return world;
}

// ---- win check and water

void MireloGameScene::CheckWin() {
    // The water runs once every port is joined, or as soon as the lines already win.
    if (!board.WaterRuns()) return;
    // Clears the marks that MarkDryTargets reads if the level is lost.
    for (auto& port : pipePorts) port->poured = false;
    // The pour starts from the board as it is now, with the line just joined.
    pour.emplace(board);
    AudioPlayer::Instance()->PlayEffectByKey("pour_water", true, 1, 1);
    SetActive(ndStepBack, false);
    // Set to 0 before the taps open, because each water line that starts below adds one to it.
    pourWaterAnimCount = 0;
    // One cleaning is expected for each target; OnCleanEnd counts them down.
    cleanAnimCount = static_cast<int>(finishs.size());
    auto taps = startPorts;
    for (const auto& port : taps) DrawPourWater(port);
    // Ends the drawing. Update may judge the level from its next frame on, and by then the lines
    // that start at the taps are counted.
    gameStep = GameStep_CheckWin;
}

bool MireloGameScene::IsAllPortUsed() const {
    return std::all_of(pipePorts.begin(), pipePorts.end(), [](const auto& p) { return p->used; });
}

// False as long as no water has run, since there is no pour to ask.
bool MireloGameScene::IsAllFinishPortPoured() const { return pour && pour->AllTargetsWet(); }

// Lets water into one port and starts a water line on each run that leaves it. A port that already
// has water is skipped, so pipes joined in a ring do not send water around without end.
void MireloGameScene::DrawPourWater(const std::shared_ptr<PipePort>& port) {
    if (!pour || port->id < 0 || pour->HasWater(port->id)) return;
    port->poured = true;
    // A run names the port it leads to, the line it follows by its place in pipePairs, and whether
    // the water flows against the direction in which the line was drawn.
    for (const Board::Pour::Run& run : pour->Enter(port->id))
        ShowPourWaterAnim(port, pipePorts[run.to], pipePairs[run.line].line, run.reverse);
}

void MireloGameScene::ShowPourWaterAnim(const std::shared_ptr<PipePort>&, const std::shared_ptr<PipePort>& p2,
                                        const Ref<Line>& line, bool isReverse) {
    Line* drawn = line.Get();
    if (!drawn || !waterLinePrefab) return;
    // The time grows with the length of the line, so a line twice as long takes twice as long to
    // fill.
    float duration = drawn->GetDistance() * kWaterSecondsPerUnit;
    Node* water = Resources::Instantiate(waterLinePrefab, ndLineView.Get());
    if (!water) return;
    water->SetLocalScale(Vec3::One());
    water->SetLocalPosition({0, 0, 0});
    auto* animator = water->GetComponent<LineAnimator>();
    auto* renderer = water->GetComponent<LineRenderer>();
    if (!animator || !renderer) {
        Log::Error("the water line template needs a LineRenderer and a LineAnimator");
        Destroy(water);
        return;
    }
    UpdateColorGradient(renderer, Constant::WaterColor);
    UpdateLineWidth(renderer, kWaterWidth);
    // The animator writes positions by index, so the renderer needs one for each point before
    // ShowAnim runs.
    renderer->SetPositionCount(drawn->GetPointCount());
    std::vector<Vec2> path = drawn->GetPoints();
    // The path is a copy, so turning it round leaves the drawn line as it was. For a line drawn
    // from A to B with water coming from B, the path then runs from B to A.
    if (isReverse) std::reverse(path.begin(), path.end());
    // Counted before the animation starts, so that the matching subtraction at its end cannot come
    // first.
    pourWaterAnimCount += 1;
    Ref<MireloGameScene> self(this);
    animator->ShowAnim(path, duration, [self, p2] {
        if (MireloGameScene* scene = self.Get()) scene->OnPourWaterAnimEnd(p2);
    });
}

// Takes the finished water line off the count, tells the pour where the water arrived, and either
// ends at a single port or sends the water on through the pipe.
void MireloGameScene::OnPourWaterAnimEnd(const std::shared_ptr<PipePort>& p2) {
    pourWaterAnimCount -= 1;
    if (!pour || p2->id < 0) return;
    const std::vector<Board::Port> next = pour->Reach(p2->id);
    // A pipe with one port has no way out, so the water stops there. One with more ports goes on
    // to the loop at the end of this method.
    if (board.PortCountOf(board.PipeOf(p2->id)) == 1) {
        p2->poured = true;   // a tap or a target has been reached
        AudioHelper::Instance()->PlayAudio("clean", 0.3f);
        Node* pipeNode = p2->pipe.Get();
        // Without a tub there is no cleaning to play, and nothing is counted down for this port.
        if (auto* tub = pipeNode ? pipeNode->GetComponent<Bathtub>() : nullptr) {
            Ref<MireloGameScene> self(this);
            tub->PlayCleanAnim([self] {
                if (MireloGameScene* scene = self.Get()) scene->OnCleanEnd();
            });
        }
        return;
    }
    // The new water lines start in this same call, before the count can be seen as 0.
    for (Board::Port port : next) DrawPourWater(pipePorts[port]);
}

// With three targets the count goes from 3 to 2, 1 and 0, and the success view appears on the last
// one. A target that stays dry does not count down, so a lost level does not get there.
void MireloGameScene::OnCleanEnd() {
    cleanAnimCount -= 1;
    if (cleanAnimCount != 0) return;
    AudioPlayer::Instance()->StopEffectByKey("clean", true);
    AudioPlayer::Instance()->PlayEffectByKey("ding");
    AudioPlayer::Instance()->VibrateLong();
    SetActive(ndSuccesss, true);
}

void MireloGameScene::UpdateColorGradient(LineRenderer* lineRenderer, Color color) {
    if (!lineRenderer) return;
    Gradient g = lineRenderer->colorGradient;
    for (auto& key : g.colorKeys) key.color = color;
    lineRenderer->colorGradient = g;
}

void MireloGameScene::UpdateLineWidth(LineRenderer* lineRenderer, float width) {
    if (!lineRenderer) return;
    lineRenderer->startWidth = width;
    lineRenderer->endWidth = width;
}

// ---- outcome

void MireloGameScene::OnWin() {
    // Lets the outcome through once: the step changes to win below, and Update no longer calls
    // this after that.
    if (gameStep != GameStep_CheckWin) return;
    AudioPlayer::Instance()->StopEffectByKey("pour_water");
    gameStep = GameStep_Win;
    // Keeps the player from restarting or leaving while the advert and the win dialog are still on
    // their way.
    if (Button* b = btnRefresh.Get()) b->SetInteractable(false);
    if (Button* b = btnHome.Get()) b->SetInteractable(false);
    Log::Info("level win:" + std::to_string(config.id));
    GameMan* flow = GameMan::Instance();
    bool hasReward = false;
    if (flow->tryLevel) {
        // The lines just drawn solved the level, so they are recorded for BackClicked and
        // OnSaveClicked.
        CacheHintsPoints();
    } else if (LevelMan::Instance()->playingChallenge) {
        // A server level: its number is the server's, not a table level's, so nothing of the table
        // is booked; the server counts the win and the player's stars.
        LevelMan::Instance()->OnChallengeWin(config.id);
    } else if (config.id == flow->GetUnlockLevel()) {
        // The level at the unlock frontier was won, which alone among these cases passes a reward
        // on to the dialog.
        flow->GameWin();
        hasReward = true;
    } else {
        flow->GameWinWithReplay();
    }
    // The win is booked before this wait, so it does not depend on the advert or the dialog.
    StartRoutine(DelayShowAds(hasReward));
}

// Shows which targets stayed dry, tells the flow about the loss, and leaves the reload of the
// level to the routine at the end.
void MireloGameScene::OnFail() {
    if (gameStep != GameStep_CheckWin) return;
    gameStep = GameStep_End;
    SetActive(ndFail, true);
    MarkDryTargets();
    AudioPlayer::Instance()->PlayEffectByKey("level_failed");
    AudioPlayer::Instance()->VibrateLong();
    Log::Info("level failed:" + std::to_string(config.id));
    GameMan* flow = GameMan::Instance();
    flow->GameOver();
    StartRoutine(DelayShowFailAds());
}

Routine MireloGameScene::DelayShowAds(bool hasReward) {
    co_await WaitForSeconds(kWinAdsDelay);
    Ref<MireloGameScene> self(this);
    // The advert may answer after the scene has gone, so the next step runs only if the Ref still
    // finds it.
    auto showWin = [self, hasReward] {
        if (MireloGameScene* scene = self.Get()) scene->StartRoutine(scene->DelayShowWin(hasReward));
    };
    // When ShowInterstitial returns false the next step is started here; otherwise that is left to
    // the advert's callback.
    if (!AdsManager::Instance()->ShowInterstitial(AdsPlace_Pass, showWin)) showWin();
}

Routine MireloGameScene::DelayShowWin(bool hasReward) {
    co_await WaitForSeconds(kWinDialogDelay);
    ShowWinDialog(hasReward);
}

void MireloGameScene::ShowWinDialog(bool hasReward) {
    AudioPlayer::Instance()->PlayEffectByKey("level_win");
    PlayScreens* screens = Seam<PlayScreens>::Get();
    if (!screens) {
        Log::Error("MireloGameScene: no screens to show the win");
        return;
    }
    if (IsTryLevel()) {
        screens->ShowNoticeText("You win");
        return;
    }
    // The dialog's callbacks take the number by value, because they may run when this scene and
    // its config no longer exist.
    const int id = config.id;
    LevelMan* levels = LevelMan::Instance();
    if (levels->playingChallenge) {
        // The won level is done: the list moves on, so the dialog's HasNextChallenge asks about the
        // one after it; retry goes back to the won one.
        const int won = levels->levelIdx;
        // For a challenge won at index 4, the list leaves 4 here, and the retry callback sets
        // levelIdx back to 4 before it loads the scene.
        levels->EnterNextLevel();
        screens->PopSuccess(
            id, true, hasReward, currentDiamonds, [] { SceneManager::LoadScene("GameScene"); },
            [won] {
                LevelMan::Instance()->levelIdx = won;
                SceneManager::LoadScene("GameScene");
            });
        return;
    }
    screens->PopSuccess(
        id, false, hasReward, currentDiamonds, [] { GameMan::Instance()->EnterNextLevel(); },
        [id] { GameMan::Instance()->PlayLevel(id); });
}

// Goes the same way as a win: a wait, an advert if one shows, another wait, and then the same
// level loads again.
Routine MireloGameScene::DelayShowFailAds() {
    co_await WaitForSeconds(kFailAdsDelay);
    Ref<MireloGameScene> self(this);
    auto showFail = [self] {
        if (MireloGameScene* scene = self.Get()) scene->StartRoutine(scene->DelayShowFail());
    };
    if (!AdsManager::Instance()->ShowInterstitial(AdsPlace_Pass, showFail)) showFail();
}

Routine MireloGameScene::DelayShowFail() {
    co_await WaitForSeconds(kFailReloadDelay);
    // The same level again: GameMan.CurrentLevel() is unchanged.
    SceneManager::LoadScene("GameScene");
}

// ---- what the board tells the player

void MireloGameScene::MarkPort(const std::shared_ptr<PipePort>& port, bool used) {
    // The flag is what the touch and reach checks go by, so it is set even when the port's node is
    // gone and nothing can be shown.
    port->used = used;
    Node* n = port->port.Get();
    if (!n) return;
    // A joined port is filled in and stops glowing; a free one rings and glows, inviting a touch.
    if (auto* ring = n->GetComponent<SpriteRenderer>()) Utils::SetSpriteFrame(ring, "SquareUI", used ? "port_used" : "port");
    // The glow is optional; a port without that child just changes its ring.
    if (Node* glow = n->Find("Glow")) glow->SetActive(!used);
}

// Flashes a light at the tip of the line, with a sound and a short vibration. Draw calls this on
// each refused move, so without the check below they would pile up.
void MireloGameScene::OnLineRefused(Vec2 tip) {
    if (refusedFlash) return;   // one flash at a time while the finger keeps pushing
    Node* flash = Node::Create("Refused", ndLineView.Get());
    flash->SetPosition({tip.x, tip.y, 0});
    flash->SetLocalScale(Vec3{kRefusedFlashScale, kRefusedFlashScale, 1});
    auto* glow = flash->AddComponent<SpriteRenderer>();
    Utils::SetSpriteFrame(glow, "SquareUI", "port_glow");
    glow->color = kRefusedColor;
    glow->sortingOrder = kRefusedFlashOrder;
    refusedFlash = flash;
    Tweens::Scale(flash, kRefusedFlashScale * 1.5f, kRefusedFlashSeconds);
    // The flash removes itself when it has faded, and the next refused move can then show a new
    // one.
    Tweens::Fade(glow, 0, kRefusedFlashSeconds).SetEase(Ease::InQuad).OnComplete([flash] { Destroy(flash); });
    AudioPlayer::Instance()->PlayEffectByKey("warning");
    AudioPlayer::Instance()->Vibrate("light");
}

void MireloGameScene::MarkDryTargets() {
    for (const auto& port : finishPorts) {
        // Set when a water line ended at this port, so the targets that are left are those the
        // water did not reach.
        if (port->poured) continue;
        Node* target = port->pipe.Get();
        if (!target) continue;
        Node* mark = Node::Create("Dry", ndGameView.Get());
        mark->SetPosition(target->GetPosition() + Vec3{0, kDryMarkRise, 0});
        // Starts almost at nothing, so that the tween below makes the cross pop up.
        mark->SetLocalScale(Vec3{0.01f, 0.01f, 1});
        auto* cross = mark->AddComponent<SpriteRenderer>();
        Utils::SetSpriteFrame(cross, "UI", "cross");
        cross->sortingOrder = kDryMarkOrder;
        Tweens::Scale(mark, kDryMarkScale, 0.25f).SetEase(Ease::OutBack);
    }
}

void MireloGameScene::RefreshItemButtons() {
    // Undo with no line to take back and a hint that is already on the board look disabled.
    const bool hintShown = ndHintView && ndHintView->ActiveSelf();
    // The hint button also needs solution lines to show; a level without them keeps it disabled.
    if (Node* n = ndHint.Get())
        if (auto* b = n->GetComponent<Button>()) b->SetInteractable(!config.lineHints.empty() && !hintShown);
    if (Node* n = ndStepBack.Get())
        if (auto* b = n->GetComponent<Button>()) b->SetInteractable(!pipePairs.empty());
}

// ---- buttons

namespace {
void PlayButtonSound() { AudioPlayer::Instance()->PlayEffectByKey("button"); }
// A rewarded advert through the store (not watched when nothing can show one).
void ShowRewardVideo(const std::string& rewardName, std::function<void(bool)> done) {
    if (RewardedVideo* video = Seam<RewardedVideo>::Get())
        video->CheckAndShowRewardVideo(rewardName, std::move(done));
    else
        done(false);
}
}  // namespace

void MireloGameScene::RetryClicked() {
    PlayButtonSound();
    GameMan::Instance()->OnRefresh();
    SceneManager::LoadScene("GameScene");
    // No callback is given, so the reload does not wait for the advert. A try-out shows none.
    if (!IsTryLevel()) AdsManager::Instance()->ShowInterstitial(AdsPlace_Pass);
}

void MireloGameScene::OnHomeClicked() {
    PlayButtonSound();
    SceneManager::LoadScene(GameMan::Instance()->IsStageLevel() ? "LevelScene" : "StartScene");
}

void MireloGameScene::SkinClicked() {
    PlayButtonSound();
    if (SkinScreens* skins = Seam<SkinScreens>::Get())
        skins->PopSkinDialog();
    else
        Log::Info("no skin dialog");
}

void MireloGameScene::BackClicked() {
    PlayButtonSound();
    // The editor opens the flow's level again: a won try-out brings its drawn lines back as the solution.
    GameMan* flow = GameMan::Instance();
    // With nothing recorded, the solution the flow already holds stays as it is.
    if (cacheLineHints && !cacheLineHints->empty() && flow->levelConfig) flow->levelConfig->lineHints = *cacheLineHints;
    SceneManager::LoadScene("EditorScene");
}

void MireloGameScene::OnBackPressed() {
    // The back key does what the visible button of the current mode does: to the editor from a
    // try-out, otherwise out of the level.
    if (IsTryLevel()) BackClicked();
    else OnHomeClicked();
}

void MireloGameScene::OnNextClicked() {
    LevelConfig* next = ConfigMan::Instance()->GetLevelConfig(config.id + 1, levelListType, "a");
    // After the last level there is no next record, and the button does nothing.
    if (!next) return;
    GameMan::Instance()->TryLevel(*next);
    SceneManager::LoadScene("GameScene");
}

void MireloGameScene::OnSaveClicked() {
    GameMan* flow = GameMan::Instance();
    // The scene's copy and the flow's record are one level: both take the recorded lines.
    if (cacheLineHints && !cacheLineHints->empty()) {
        config.lineHints = *cacheLineHints;
        if (flow->levelConfig) flow->levelConfig->lineHints = *cacheLineHints;
    }
    // Saves the scene's config, so the recorded lines must be in it by now.
    flow->SaveLevelConfig(config, levelListType);
}

// ---- helping items

void MireloGameScene::DrawHintLine() {
    // StartDraw and InitViews both hide this view, so it has to be shown again each time.
    SetActive(ndHintView, true);
    for (const LineHint& hint : config.lineHints) DrawHintLineInner(hint);
    // Comes after the lines are made, because the breath changes the segments it finds under the
    // view.
    PulseHintLines();
    RefreshItemButtons();
}

void MireloGameScene::PulseHintLines() {
    Node* view = ndHintView.Get();
    if (!view) return;
    StopHintBreath();   // a new set starts the breath again, all lines together
    // With no lines there is nothing to breathe, and no tween is started.
    if (config.lineHints.empty()) return;
    // Hint lines breathe when they appear, so they read apart from drawn lines by more than their
    // colour, then rest: a breath redraws every line each frame, and on level 1 the hand already
    // shows the way for as long as the lines stay.
    Ref<MireloGameScene> self(this);
    // A breath is one loop down to the low alpha and one back, hence twice the number of breaths:
    // three would take 6 loops. The even number also brings the lines back to where they began.
    // The tween belongs to the view node, which is how StopHintBreath finds it.
    Tweens::To([self] { return self ? self->hintAlpha : 1.0f; },
               [self](float a) {
                   if (MireloGameScene* scene = self.Get()) scene->SetHintAlpha(a);
               },
               kHintLowAlpha, kHintPulseSeconds, view)
        .SetEase(Ease::InOutSine)
        .SetLoops(2 * kHintBreaths, LoopType::Yoyo);
}

// The tween is ended first and the alpha set after it, so the lines rest fully visible and not
// halfway through a breath.
void MireloGameScene::StopHintBreath() {
    TweenManager::Kill(ndHintView.Get());
    SetHintAlpha(1);
}

void MireloGameScene::SetHintAlpha(float alpha) {
    // Kept because the tween reads its starting value from here; it is set even when the view is
    // gone.
    hintAlpha = alpha;
    Node* view = ndHintView.Get();
    if (!view) return;
    for (LineRenderer* segment : view->GetComponentsInChildren<LineRenderer>(true)) {
        Gradient g = segment->colorGradient;
        // Only the alpha keys change, so the hint colour that the line gave its segments stays.
        for (auto& key : g.alphaKeys) key.alpha = alpha;
        segment->colorGradient = g;
    }
}

void MireloGameScene::DrawHintLineInner(const LineHint& lineHint) {
    Node* lineNode = lineContainerPrefab ? Resources::Instantiate(lineContainerPrefab, ndHintView.Get()) : nullptr;
    Line* line = lineNode ? lineNode->GetComponent<Line>() : nullptr;
    if (!line) {
        Log::Error("the line template has no Line");
        if (lineNode) Destroy(lineNode);
        return;
    }
    line->SetLineColor(Constant::HintColor);
    line->SetPointsMinDistance(linePointsMinDistance);
    line->SetLineWidth(lineWidth);
    line->SetLineOrderId(startLineSortingOrder++);
    // Comes last, since each segment copies colour, width and order when its point is added.
    line->SetPoints(lineHint.points);
}

void MireloGameScene::InitHandGuide() {
    Node* hand = handGuide.Get();
    if (!hand) return;
    // Level 1 shows its first solution line; a level 1 without one has nothing to show.
    if (config.id != 1 || config.lineHints.empty() || config.lineHints[0].points.empty()) {
        hand->SetActive(false);
        return;
    }
    hand->SetActive(true);
    // The hand follows the same points that DrawHintLineInner draws for the first solution line.
    if (auto* guide = hand->GetComponent<GuidePath>()) guide->InitPath(config.lineHints[0].points);
}

// Takes back the newest line. pipePairs and the board each drop their last line together; if one
// kept it, line numbers from the board would point at the wrong pair.
void MireloGameScene::UseStepBack() {
    if (pipePairs.empty()) return;
    Pair last = pipePairs.back();
    pipePairs.pop_back();
    board.TakeBack();
    // Both ends become free again, so either of them can start or end a new line.
    if (last.p1) MarkPort(last.p1, false);
    if (last.p2) MarkPort(last.p2, false);
    if (Line* line = last.line.Get()) Destroy(line->node());
    RefreshItemButtons();
}

// The one condition is that undo needs a line to take back; other items pass.
bool MireloGameScene::CanUseItem(ItemType type) const { return type != ItemType_STEP_BACK || !pipePairs.empty(); }

void MireloGameScene::UseItem(ItemType type) {
    if (type == ItemType_STEP_BACK)
        UseStepBack();
    else if (type == ItemType_HINT)
        DrawHintLine();
}

// Shows the hint at once if it is already unlocked for this level, otherwise after a rewarded
// advert has been watched.
void MireloGameScene::OnHintClicked() {
    PlayButtonSound();
    if (IsItemInUse(ItemType_HINT)) {
        DrawHintLine();
        return;
    }
    // The unlock belongs to the level the button was pressed on, whenever the advert answers.
    const LevelListType list = GameMan::Instance()->levelListType;
    const int levelId = config.id;
    Ref<MireloGameScene> self(this);
    auto unlock = [self, list, levelId] {
        // The unlock is stored even if the scene has gone meanwhile, so a watched advert still
        // counts. Just the drawing needs the scene.
        PlayerMan::Instance()->SetItemUse(ItemType_HINT, list, levelId, true);
        if (MireloGameScene* scene = self.Get()) scene->DrawHintLine();
    };
    if (AppConstant::IsDebug) {
        unlock();
        return;
    }
    ShowRewardVideo("hint", [unlock](bool watched) {
        // An advert that was broken off or could not be shown unlocks nothing.
        if (watched) unlock();
    });
}

void MireloGameScene::OnUndoClicked() {
    PlayButtonSound();
    if (AppConstant::IsDebug) {
        UseStepBack();
        return;
    }
    Ref<MireloGameScene> self(this);
    ShowRewardVideo("step_back", [self](bool watched) {
        // An undo belongs to the board it was asked for; when that scene has gone there is no line
        // left to take back.
        if (MireloGameScene* scene = self.Get(); scene && watched) scene->UseStepBack();
    });
}

void MireloGameScene::OnSkipClicked() {
    PlayButtonSound();
    Ref<MireloGameScene> self(this);
    // The skip shares the hint's advert name.
    ShowRewardVideo("hint", [self](bool watched) {
        // Skips only while the scene that asked is still there, so a late answer cannot skip a
        // level the player has moved on to.
        if (watched && self.Get()) GameMan::Instance()->SkipLevel();
    });
}

// Records the joined lines in the order they were drawn, numbered from 1, so three lines get the
// ids 1, 2 and 3. An earlier recording is replaced.
void MireloGameScene::CacheHintsPoints() {
    cacheLineHints.emplace();
    int number = 1;
    for (const Pair& pair : pipePairs) {
        LineHint hint;
        hint.id = number++;
        // If the line's view is gone, the hint keeps its number but has no points.
        if (const Line* line = pair.line.Get()) hint.points = ConvertPoints(line->GetPoints());
        cacheLineHints->push_back(std::move(hint));
    }
}

std::vector<PointPos> MireloGameScene::ConvertPoints(const std::vector<Vec2>& points) {
    std::vector<PointPos> out;
    out.reserve(points.size());
    for (const Vec2& p : points) out.emplace_back(p.x, p.y);
    return out;
}
