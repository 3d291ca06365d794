#pragma once
// A headless engine for the frame tests: a temporary data folder with its own preference store,
// the scripted bridge, the frame's component types and an empty scene with a "Canvas".
// FrameTest uses the shipped resources; DialogTest the small views of tests/data/frame/.
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/host/Engine.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/resources/Resources.h"
#include "game/frame/FrameTypes.h"
#include "game/frame/Utils.h"
#include "game/bridge/AndroidUtils.h"
#include "game/bridge/ScriptedBridge.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

class FrameTest : public ::testing::Test {
protected:
    virtual std::string ResourceDir() const { return MIRELO_RESOURCE_DIR; }

    void SetUp() override {
        EngineOptions options;
        options.dataDir = data.path;
        options.resourceDir = ResourceDir();
        options.headless = true;
        std::string error;
        ASSERT_TRUE(Engine::Boot(options, error)) << error;
        RegisterFrameTypes();
        AndroidUtils::SetBridge(AndroidUtils::MakeBridge("scripted"));
        NewScene("Test");
    }
    void TearDown() override {
        Utils::SetClockForTests(nullptr);
        Engine::Shutdown();
        Resources::SetRoot(MIRELO_RESOURCE_DIR);
    }

    // Replaces the active scene (what a scene load does) and gives the new one a "Canvas".
    Node* NewScene(const std::string& name) {
        SceneManager::CreateEmptyScene(name);
        Node* canvas = Node::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        return canvas;
    }
    static Node* CanvasNode() { return Node::FindByName("Canvas"); }
    static ScriptedBridge* Bridge() { return AndroidUtils::BridgeAs<ScriptedBridge>(); }
    // Frames of the fixed step (1/60 s) until `seconds` of game time have passed.
    static void Run(double seconds) { App::RunSeconds(seconds); }

    TempFolder data;
};
