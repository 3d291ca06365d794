#pragma once
// The real game, headless, on its game scene: opens a level of the shipped table through the game
// flow, draws with a finger through the real touch path and reads what the player would see.
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/config/ConfigMan.h"
#include "game/frame/DialogManager.h"
#include "game/boot/LogicMan.h"
#include "game/gameplay/GameMan.h"
#include "game/gameplay/Line.h"
#include "game/gameplay/MireloGameScene.h"
#include "game/player/PlayerMan.h"
#include "game/bridge/NativeCallBack.h"
#include "tests/game/TestGame.h"

#include <functional>
#include <string>
#include <vector>

class SceneTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        Receiver();
        ASSERT_TRUE(LogicMan::Instance()->StartGame()) << LogicMan::Instance()->StartError();
    }
    // The SDK's answers arrive at "NativeCallBack", which the start-up scene makes (skipped here).
    static void Receiver() {
        if (!Node::FindByName("NativeCallBack")) NativeCallBack::CreateNode();
    }
    // Restarts the game on the same data folder.
    void Restart() {
        Boot();
        Receiver();
        ASSERT_TRUE(LogicMan::Instance()->StartGame()) << LogicMan::Instance()->StartError();
    }
    // A rewarded advert that the SDK has ready and the player watches to the end (or skips).
    void WatchRewardedVideo(bool toTheEnd = true) {
        Bridge()->SendCallback("onShowVideoAdBegin", "");
        Bridge()->SendCallback("onVideoAdFinished", toTheEnd ? R"({"isSkipped":false})" : R"({"isSkipped":true})");
        Bridge()->SendCallback("onShowVideoAdEnd", "");
        App::RunSeconds(0.6);   // the store decides a moment after the end
    }
    // Opens the game scene on the game flow's level `level` and runs its first frame.
    MireloGameScene* Open(int level) {
        GameMan::Instance()->RequestLevel(level);
        if (!SceneManager::LoadSceneNow("GameScene")) return nullptr;
        App::RunFrames(1);
        return Scene();
    }
    static MireloGameScene* Scene() { return MireloGameScene::Instance.Get(); }
    static GameMan* Flow() { return GameMan::Instance(); }
    static PlayerMan* Record() { return PlayerMan::Instance(); }

    static void Touch(TouchPhase phase, PointPos p) {
        Input::InjectTouch(phase, Input::WorldToScreen(Vec3{p.x, p.y, 0}), 0);
        App::RunFrames(1);
    }
    // Draws one solution line as a finger would: down at its first point, through the rest, up.
    static void DrawLine(const LineHint& line) {
        Touch(TouchPhase::Began, line.points.front());
        for (size_t i = 1; i < line.points.size(); ++i) Touch(TouchPhase::Moved, line.points[i]);
        Touch(TouchPhase::Ended, line.points.back());
    }
    // Every solution line of the level played, in order.
    static void Solve() {
        const std::vector<LineHint> lines = Scene()->config.lineHints;
        for (const LineHint& line : lines) DrawLine(line);
    }
    // Joins the first two ports of the level with a straight line (no solution of a shipped level).
    static void JoinFirstTwoPorts() {
        Vec2 a = Scene()->pipePorts.at(0)->port->GetPosition().xy();
        Vec2 b = Scene()->pipePorts.at(1)->port->GetPosition().xy();
        Touch(TouchPhase::Began, {a.x, a.y});
        for (int k = 1; k <= 40; ++k) {
            Vec2 p = Vec2::Lerp(a, b, k / 40.0f);
            Touch(TouchPhase::Moved, {p.x, p.y});
        }
        Touch(TouchPhase::Ended, {b.x, b.y});
    }
    // Runs frames until `done` holds or `seconds` of game time passed; the game time when it held.
    static double RunUntil(const std::function<bool()>& done, double seconds = 30) {
        const double until = Time::time + seconds;
        while (!done() && Time::time < until) App::RunFrames(1);
        return Time::time;
    }
    // Runs the water of a finished drawing to its end; the game time when it stopped.
    static double RunWater() {
        return RunUntil([] { return !Scene() || Scene()->gameStep != GameStep_CheckWin; });
    }
    // The names of the open dialogs, oldest first.
    static std::vector<std::string> Dialogs() {
        std::vector<std::string> names;
        for (auto& d : DialogManager::Instance()->dialogStack)
            if (d) names.push_back(d->name);
        return names;
    }
    static bool Shown(const Ref<Node>& node) { return node && node->ActiveInHierarchy(); }
    static int MaxLevel() { return ConfigMan::Instance()->GetMaxLevel(LevelListType_Normal); }
};
