#pragma once
// A headless render module for each test: an empty scene, the null backend on the 720×1280 screen,
// a camera at the origin (orthographic size 6.4: 100 pixels per unit) and helpers for UI trees.
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/UISelection.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        Resources::SetRoot(std::string(MIRELO_RESOURCE_DIR) + "/../tests/data/render");
        SceneManager::CreateEmptyScene("Test");
        RenderOptions options;
        options.headless = true;
        options.headlessDraws = true;   // the tests read the null backend's record of draws
        ASSERT_TRUE(RenderSystem::Get().Init(options));
        App::AddSystem(&RenderSystem::Get());
        camera = Node::Create("Main Camera")->AddComponent<Camera>();
    }
    void TearDown() override {
        App::Shutdown();
        App::RemoveSystem(&RenderSystem::Get());
        RenderSystem::Get().Shutdown();
        FontLibrary::CloseAll();   // as the engine's shutdown does
        UISelection::Clear();
        Resources::ClearCache();
    }

    NullRenderBackend& Null() { return static_cast<NullRenderBackend&>(*RenderSystem::Get().Backend()); }

    // A sprite of `w`×`h` pixels on a file that exists (headless textures only need the size).
    static std::shared_ptr<Sprite> TestSprite(int w = 100, int h = 100) {
        auto s = std::make_shared<Sprite>();
        s->name = "square";
        s->atlas = "Test";
        s->file = std::string(MIRELO_RESOURCE_DIR) + "/../tests/data/render/Test/square.svg";
        s->pixelWidth = w;
        s->pixelHeight = h;
        return s;
    }

    Canvas* MakeCanvas(int sortingOrder = 0) {
        Node* n = Node::Create("Canvas");
        n->AddComponent<RectTransform>();
        auto* c = n->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }

    // A UI node at `pos` (anchored at the parent's centre) of `size`.
    static RectTransform* MakeRect(const std::string& name, Node* parent, Vec2 pos, Vec2 size) {
        Node* n = Node::Create(name, parent);
        auto* rt = n->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = pos;
        rt->ApplyLayout();
        return rt;
    }

    Camera* camera = nullptr;
};
