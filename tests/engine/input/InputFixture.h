#pragma once
// Headless input over a headless render module: injected touches reach the event system in the
// next frame; the screen is the virtual 720×1280 one, so canvas units are window pixels.
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/UISelection.h"

#include <gtest/gtest.h>

#include <string>

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        SceneManager::CreateEmptyScene("Test");
        RenderOptions options;
        options.headless = true;
        options.headlessDraws = true;   // the tests read the null backend's record of draws
        ASSERT_TRUE(RenderSystem::Get().Init(options));
        App::AddSystem(&InputSystem::Get());
        App::AddSystem(&RenderSystem::Get());
        Node::Create("Main Camera")->AddComponent<Camera>();
        Node* c = Node::Create("Canvas");
        c->AddComponent<RectTransform>();
        canvas = c->AddComponent<Canvas>();
    }
    void TearDown() override {
        App::Shutdown();
        App::RemoveSystem(&RenderSystem::Get());
        App::RemoveSystem(&InputSystem::Get());
        InputSystem::Get().Reset();
        RenderSystem::Get().Shutdown();
        FontLibrary::CloseAll();
    }

public:
    // A UI node centred at `pos` (canvas units from the centre, y up) of `size`.
    static RectTransform* MakeRect(const std::string& name, Node* parent, Vec2 pos, Vec2 size) {
        Node* n = Node::Create(name, parent);
        auto* rt = n->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = pos;
        rt->ApplyLayout();
        return rt;
    }

protected:
    // A button with an image, counting its clicks.
    Button* MakeButton(const std::string& name, Node* parent, Vec2 pos, Vec2 size, int* clicks) {
        RectTransform* rt = MakeRect(name, parent, pos, size);
        rt->node()->AddComponent<Image>();
        auto* b = rt->node()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // Window pixels of a canvas point (the canvas is the whole 720×1280 screen).
    static Vec2 Screen(Vec2 canvas) { return {360 + canvas.x, 640 - canvas.y}; }

    static void Tap(Vec2 screen) {
        Input::InjectTouch(TouchPhase::Began, screen, 0);
        App::RunFrames(1);
        Input::InjectTouch(TouchPhase::Ended, screen, 0);
        App::RunFrames(1);
    }

    Canvas* canvas = nullptr;
};
