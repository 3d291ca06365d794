#pragma once
// A headless game for the gameplay tests: the engine booted on a temporary data folder with the
// shipped resources, the game scene loaded with a level (a shipped one or a small test level from
// tests/data/gameplay/), and a finger that draws through the real touch path.
#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/host/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Json.h"
#include "engine/resources/Prefab.h"
#include "game/boot/GameTypes.h"
#include "game/gameplay/GameMan.h"
#include "game/gameplay/MireloGameScene.h"
#include "tests/game/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class GameplayTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        if (HasFatalFailure()) return;
    }
    void TearDown() override {
        TestGame::TearDown();
        MireloGameScene::templateToLoad.reset();
    }

    // A level template of tests/data/gameplay/ (pieces come from the shipped resources).
    static std::shared_ptr<Prefab> TestLevel(const std::string& name) {
        std::ifstream in(std::string(MIRELO_TEST_DATA_DIR) + "/gameplay/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        auto json = std::make_shared<Json>();
        if (!ParseJson(text.str(), *json, nullptr)) return nullptr;
        return std::make_shared<Prefab>("tests/data/gameplay/" + name, json);
    }

    // Opens the game scene on a test level (or on the template already set) and runs its first frame.
    // The game flow's level `id` is played (level 2 by default: no hint lines and no hand on start).
    MireloGameScene* Play(const std::string& testLevel, int id = 2) {
        if (!testLevel.empty()) MireloGameScene::templateToLoad = TestLevel(testLevel);
        GameMan::Instance()->RequestLevel(id);
        if (!MireloGameScene::templateToLoad || !SceneManager::LoadSceneNow("GameScene")) return nullptr;
        App::RunFrames(1);
        return Scene();
    }
    static MireloGameScene* Scene() { return MireloGameScene::Instance.Get(); }

    // One finger event at a world point, seen by the game in the frame it runs.
    static void Touch(TouchPhase phase, Vec2 world, int finger = 0) {
        Input::InjectTouch(phase, Input::WorldToScreen(Vec3{world.x, world.y, 0}), finger);
        App::RunFrames(1);
    }
    // Presses at the first point, moves through the rest, and lifts unless told to stay down.
    static void Drag(const std::vector<Vec2>& points, bool lift = true, float step = 0.2f) {
        Touch(TouchPhase::Began, points.front());
        MoveThrough(points, step);
        if (lift) Touch(TouchPhase::Ended, points.back());
    }
    // Moves a finger that is down along the points, a frame every `step` units.
    static void MoveThrough(const std::vector<Vec2>& points, float step = 0.2f, int finger = 0) {
        for (size_t i = 1; i < points.size(); ++i) {
            Vec2 a = points[i - 1], b = points[i];
            int n = std::max(1, static_cast<int>(std::ceil(Vec2::Distance(a, b) / step)));
            for (int k = 1; k <= n; ++k)
                Touch(TouchPhase::Moved, Vec2::Lerp(a, b, static_cast<float>(k) / n), finger);
        }
    }

    // The world position of a named port: "Tap A" → its first port, "Tee/1" → the second port.
    static Vec2 PortOf(const std::string& pipeAndIndex) {
        std::string pipe = pipeAndIndex;
        int index = 0;
        if (auto slash = pipeAndIndex.find('/'); slash != std::string::npos) {
            pipe = pipeAndIndex.substr(0, slash);
            index = std::stoi(pipeAndIndex.substr(slash + 1));
        }
        Node* ports = Scene()->ndGameView->GetChild(0)->Find(pipe + "/Ports");
        return ports && index < ports->ChildCount() ? ports->GetChild(index)->GetPosition().xy() : Vec2{99, 99};
    }
    static std::shared_ptr<PipePort> PortRecord(const std::string& pipeAndIndex) {
        Vec2 at = PortOf(pipeAndIndex);
        for (auto& p : Scene()->pipePorts)
            if (Vec2::Distance(p->port->GetPosition().xy(), at) < 1e-4f) return p;
        return nullptr;
    }
    // Draws a line between two named ports.
    static void Join(const std::string& from, const std::string& to) { Drag({PortOf(from), PortOf(to)}); }

    // Runs frames until the water has settled (or `seconds` of game time passed).
    static void RunWater(double seconds = 20) {
        double until = Time::time + seconds;
        while (Scene() && Scene()->gameStep == GameStep_CheckWin && Time::time < until) App::RunFrames(1);
    }

    // Outcomes as the game flow booked them.
    static int Wins() { return GameMan::Instance()->successCount; }
    static int Fails() { return GameMan::Instance()->failCount; }

};
