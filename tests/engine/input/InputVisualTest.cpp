// A real mouse click (xdotool under Xvfb, run by ctest -L visual) on a button of a real window
// reaches its handler through SDL, the input stream and the event system.
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(InputVisual, ARealMouseClickRunsTheButtonHandler) {
    if (!std::getenv("MIRELO_VISUAL")) GTEST_SKIP() << "visual: run with ctest -L visual";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool not found";
    RegisterRenderTypes();
    SceneManager::CreateEmptyScene("Visual");
    RenderOptions o;
    o.width = 360;
    o.height = 640;
    o.vsync = false;
    o.title = "Mirelo click test";
    ASSERT_TRUE(RenderSystem::Get().Init(o));
    App::AddSystem(&InputSystem::Get());
    App::AddSystem(&RenderSystem::Get());
    Node::Create("Camera")->AddComponent<Camera>();
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    Node* button = Node::Create("Button", canvas);
    auto* rt = button->AddComponent<RectTransform>();
    rt->sizeDelta = {300, 200};
    rt->anchoredPosition = {0, -300};   // window pixels 105..255 × 420..520
    button->AddComponent<Image>();
    int clicks = 0;
    button->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    App::RunFrames(3);

    // xdotool finds the window by its title and clicks the button's centre in window pixels.
    std::string cmd = "xdotool search --sync --name 'Mirelo click test' mousemove --window %1 180 470 click 1 &";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Uint64 deadline = SDL_GetTicks64() + 5000;
    while (clicks == 0 && SDL_GetTicks64() < deadline) {
        InputSystem::Get().WaitForEvent(0.05);
        App::Frame(1.0 / 60);
    }
    EXPECT_EQ(clicks, 1);

    App::Shutdown();
    App::RemoveSystem(&RenderSystem::Get());
    App::RemoveSystem(&InputSystem::Get());
    InputSystem::Get().Reset();
    RenderSystem::Get().Shutdown();
    FontLibrary::CloseAll();
}
