#pragma once
// The real game, headless: the engine booted on a temporary data folder with the shipped
// resources, the game's types and the scripted bridge, fixed 1/60 s frames. Torn down after.
#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/host/ReplayDriver.h"
#include "game/boot/GameBoot.h"
#include "game/bridge/AndroidUtils.h"
#include "game/bridge/ScriptedBridge.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

class TestGame : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }
    void TearDown() override {
        ReplayDriver::Reset();
        Engine::Shutdown();
    }
    // Boots (again) on the same data folder: a second boot is a restart of the game. With
    // `window`, a real 540×960 window (visual tests, under Xvfb).
    void Boot(const std::string& resourceDir = MIRELO_RESOURCE_DIR, bool window = false) {
        if (Engine::IsBooted()) {
            ReplayDriver::Reset();
            Engine::Shutdown();
        }
        EngineOptions options;
        options.headless = !window;
        if (window) {
            options.width = 540;
            options.height = 960;
        }
        options.dataDir = data.path;
        options.resourceDir = resourceDir;
        DataFolder::SetCache(data.path + "/cache");   // rasterised sprites stay out of the user's cache
        std::string error;
        ASSERT_TRUE(Engine::Boot(options, error)) << error;
        GameOptions game;
        game.bridge = bridge;
        ASSERT_TRUE(BootGame(game, error)) << error;
    }
    ScriptedBridge* Bridge() { return AndroidUtils::BridgeAs<ScriptedBridge>(); }
    // Runs replay steps, one JSON object a line; fails the test at the first failing step.
    void Replay(const std::string& lines) {
        std::istringstream in(lines);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            Json step;
            ASSERT_TRUE(ParseJson(line, step, nullptr)) << line;
            std::string error;
            ASSERT_TRUE(ReplayDriver::RunStep(step, dumps, error)) << line << ": " << error;
        }
    }

    // Plays tests/data/replays/<name>; its dump lines in order.
    static std::vector<Json> RunReplayScript(const std::string& name) {
        std::ostringstream out;
        EXPECT_EQ(ReplayDriver::Run(std::string(MIRELO_TEST_DATA_DIR) + "/replays/" + name, out), 0) << name;
        std::vector<Json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            Json dump;
            if (ParseJson(line, dump, nullptr) && dump.is_object()) lines.push_back(dump);
        }
        return lines;
    }
    // The dump of that label (an empty object, and a test failure, when there is none).
    static const Json& Dump(const std::vector<Json>& lines, const std::string& label) {
        static const Json none = Json::object();
        for (const Json& d : lines)
            if (d.value("label", std::string()) == label) return d;
        ADD_FAILURE() << "no dump " << label;
        return none;
    }

    TempFolder data;
    std::ostringstream dumps;
    std::string bridge = "scripted";   // the bridge the game boots with
};
