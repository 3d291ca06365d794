/*
 * Loads the game scene in try-out mode, draws the solution line by line and then steps frames
 * until the scene leaves its water step. The first stage that fails writes the reason, and an
 * empty reason lets the next stage go on. The flow's state and the template override are shared
 * with the real game, so they are saved first and put back on each way out. Since frames can
 * replace the scene, its pointer is fetched again between lines and between water frames.
 */
#include "game/gameplay/LevelValidator.h"

#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/config/ConfigMan.h"
#include "game/gameplay/GameMan.h"
#include "game/gameplay/MireloGameScene.h"

#include <ostream>

namespace {
// The frame lets the scene's Update read this phase before the next one is injected.
void Touch(TouchPhase phase, const PointPos& p) {
    Input::InjectTouch(phase, Input::WorldToScreen(Vec3{p.x, p.y, 0}), 0);
    App::RunFrames(1);
}

// 7 gives "Level 07" and 12 gives "Level 12".
std::string LevelName(int id) { return (id <= 9 ? "Level 0" : "Level ") + std::to_string(id); }

// The targets the water from the lines drawn does not reach, by their node names.
std::string DryTargets(const MireloGameScene& scene) {
    std::string names;
    for (Board::Port dry : scene.board.DryTargets()) {
        Node* pipe = scene.pipePorts[dry]->pipe.Get();
        names += (names.empty() ? "" : ", ") + (pipe ? pipe->name : std::string("?"));
    }
    return names;
}

// Draws one solution line; "" when it became a finished line.
std::string DrawLine(const LineHint& hint, int number) {
    std::string line = "line " + std::to_string(number);
    if (hint.points.size() < 2) return line + " has fewer than two points";
    MireloGameScene* scene = MireloGameScene::Instance.Get();
    // A finished line shows up as one more entry in pipePairs, so the size before the first touch
    // is the mark to compare with.
    size_t pairsBefore = scene->pipePairs.size();
    Touch(TouchPhase::Began, hint.points.front());
    if (!scene->hasTouch) {
        // The finger is lifted even when no line began, so the next line can begin with a new
        // touch.
        Touch(TouchPhase::Ended, hint.points.front());
        return line + " does not start on a free port";
    }
    for (size_t i = 1; i < hint.points.size(); ++i) Touch(TouchPhase::Moved, hint.points[i]);
    bool finished = scene->pipePairs.size() > pairsBefore;
    // Read before the finger lifts, because lifting it destroys an unfinished line.
    Vec2 stuck = scene->currentLine ? scene->currentLine->GetLastPoint() : Vec2{};
    Touch(TouchPhase::Ended, hint.points.back());
    if (finished) return "";
    return line + " ends on no free port (it stopped at " + std::to_string(stuck.x) + ", " +
           std::to_string(stuck.y) + ": an obstacle in the way, or no free port within reach)";
}
}  // namespace

LevelValidation LevelValidator::ValidateLevel(const LevelConfig& config, std::shared_ptr<Prefab> levelTemplate) {
    LevelValidation result;
    result.id = config.id;
    auto savedTemplate = MireloGameScene::templateToLoad;
    // A proof is not a play: the level is tried out as the authoring tools do, so the game flow
    // books nothing (no level raised in the player record), and the flow's state is put back after.
    GameMan* flow = GameMan::Instance();
    struct {
        bool tryLevel;
        std::optional<LevelConfig> levelConfig;
        int currentLevel, failCount, successCount;
    } saved{flow->tryLevel, flow->levelConfig, flow->CurrentLevel(), flow->failCount, flow->successCount};
    // The flow needs the record before the scene loads, since the scene's Start plays the flow's
    // levelConfig in a try-out.
    flow->TryLevel(config);
    // Null when the caller gave none; the scene then loads the template by the level's id or
    // builds it from its bricks.
    MireloGameScene::templateToLoad = std::move(levelTemplate);
    auto restore = [&] {
        MireloGameScene::templateToLoad = savedTemplate;
        flow->tryLevel = saved.tryLevel;
        flow->levelConfig = saved.levelConfig;
        flow->RequestLevel(saved.currentLevel);
        flow->failCount = saved.failCount;
        flow->successCount = saved.successCount;
    };

    if (!SceneManager::LoadSceneNow("GameScene")) {
        restore();
        result.reason = "the game scene does not load";
        return result;
    }
    App::RunFrames(1);   // the scene starts and builds the level
    MireloGameScene* scene = MireloGameScene::Instance.Get();
    // An empty port list is what the scene is left with when its template could not be built.
    if (!scene || scene->pipePorts.empty()) {
        restore();
        result.reason = "no level to play (missing or empty template " + MireloGameScene::LevelTemplatePath(config.id) + ")";
        return result;
    }
    if (config.lineHints.empty()) {
        restore();
        result.reason = "no solution lines";
        return result;
    }

    for (size_t i = 0; i < config.lineHints.size(); ++i) {
        if (scene->gameStep != GameStep_Draw) {
            result.reason = "the water ran before line " + std::to_string(i + 1) + " was drawn";
            break;
        }
        result.reason = DrawLine(config.lineHints[i], static_cast<int>(i + 1));
        scene = MireloGameScene::Instance.Get();
        if (!result.reason.empty() || !scene) break;
    }

    if (result.reason.empty() && scene) {
        if (scene->gameStep == GameStep_Draw) {
            result.reason = "every line is drawn but the water does not run (a port is still free and a target dry: " +
                            DryTargets(*scene) + ")";
        } else {
            double until = Time::time + kWaterTimeout;
            // Stops as soon as the scene reports a win or an end, ahead of the delayed reload that
            // replaces a lost scene.
            while (scene && scene->gameStep == GameStep_CheckWin && Time::time < until) {
                App::RunFrames(1);
                scene = MireloGameScene::Instance.Get();
            }
            if (!scene)
                result.reason = "the game scene went away while the water ran";
            else if (scene->gameStep == GameStep_Win)
                result.won = true;
            else if (scene->gameStep == GameStep_End)
                result.reason = "no water reached " + DryTargets(*scene);
            else
                result.reason = "the water did not settle within " + std::to_string(static_cast<int>(kWaterTimeout)) + " s";
        }
    }
    restore();
    return result;
}

std::vector<LevelValidation> LevelValidator::ValidateAll() {
    ConfigMan* tables = ConfigMan::Instance();
    // A table that already holds levels is used as it is.
    if (tables->levelConfigs.empty()) tables->Reload();
    std::vector<LevelConfig> levels = tables->GetFullLevelConfigs(LevelListType_Normal, "a");
    std::vector<LevelValidation> results;
    for (const LevelConfig& level : levels) results.push_back(ValidateLevel(level));
    return results;
}

bool LevelValidator::Report(const std::vector<LevelValidation>& results, std::ostream& out) {
    // No results count as a failure, so an empty level table cannot pass as proof.
    bool allWon = !results.empty();
    for (const auto& r : results) {
        out << LevelName(r.id) << ": " << (r.won ? "won" : "FAILED: " + r.reason) << "\n";
        allWon = allWon && r.won;
    }
    if (results.empty()) out << "no levels in the level table\n";
    return allWon;
}
