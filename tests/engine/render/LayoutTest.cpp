/*
 * Checks the arithmetic that places UI rectangles, canvases and cameras on the screen. A
 * RectTransform's anchors, pivot and size give a local position and size in its parent, the canvas
 * maps those to window pixels, and Screen keeps a 9:16 area centred in the window with bars around
 * it. Screen y grows downwards while UI and world y grow upwards, so the expected values change
 * sign between the two.
 */
#include "RenderFixture.h"

#include "engine/render/Screen.h"

#include <cmath>

namespace {
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 expectPosition;   // local position of the pivot in the 400×200 parent (pivot at its centre)
    Vec2 expectSize;
};

// Position is the anchor point plus anchoredPosition, measured from the parent's centre: the top
// left anchor is (-200, 100), and adding (5, -5) gives (-195, 95). Size is the span between the
// anchors plus sizeDelta: 400 - 20 = 380 by 200 - 20 = 180 with both axes stretched, but 400 by 0
// + 60 when only the width is.
const LayoutCase kCases[] = {
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {10, 20}, {100, 50}},
    {"top left corner", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {5, -5}, {-195, 95}, {100, 50}},
    {"bottom right, pivot at its own corner", {1, 0}, {1, 0}, {1, 0}, {80, 40}, {0, 0}, {200, -100}, {80, 40}},
    {"stretched with 10 margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {0, 0}, {380, 180}},
    {"stretched across the top, pivot top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}, {0, 100}, {400, 60}},
    {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {-200, -100}, {200, 200}},
};
}  // namespace

TEST_F(RenderTest, RectLayoutFollowsAnchorsPivotAndSize) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("Parent", canvas->node(), {0, 0}, {400, 200});
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::Create("Child", parent->node());
        auto* rt = n->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->anchoredPosition = c.anchoredPosition;
        rt->ApplyLayout();
        EXPECT_NEAR(n->GetLocalPosition().x, c.expectPosition.x, 1e-3);
        EXPECT_NEAR(n->GetLocalPosition().y, c.expectPosition.y, 1e-3);
        UIRect r = rt->rect();
        EXPECT_NEAR(r.width, c.expectSize.x, 1e-3);
        EXPECT_NEAR(r.height, c.expectSize.y, 1e-3);
        // The rectangle is given relative to the pivot, so a centred pivot with width 100 starts
        // at -50 and a left pivot at 0.
        EXPECT_NEAR(r.x, -c.pivot.x * c.expectSize.x, 1e-3);
    }
}

TEST_F(RenderTest, ChildrenFollowAParentThatChangesSize) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("Parent", canvas->node(), {0, 0}, {400, 200});
    RectTransform* child = MakeRect("Child", parent->node(), {0, 0}, {0, 0});
    child->StretchToParent();
    // Both anchors at the top right corner undo the stretching, so the child keeps its own size
    // and follows that corner.
    child->anchorMin = {1, 1};
    child->anchorMax = {1, 1};
    child->sizeDelta = {20, 20};
    parent->SetSizeDelta({600, 300});
    // Resizing the parent to 600 by 300 moves its corner to (300, 150) from the centre; the pass
    // over the canvas brings the child there.
    canvas->ApplyLayout();
    EXPECT_FLOAT_EQ(child->node()->GetLocalPosition().x, 300);
    EXPECT_FLOAT_EQ(child->node()->GetLocalPosition().y, 150);
}

TEST_F(RenderTest, MovingAUINodeMovesItsAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("Item", canvas->node(), {10, 10}, {50, 50});
    rt->node()->SetLocalPosition({110, -40, 0});   // as a tween would
    // The layout takes a position written straight to the node as the new anchored position. Were
    // it to restore the old one, a tween on the node would have no effect.
    canvas->ApplyLayout();
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 110);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, -40);
    EXPECT_FLOAT_EQ(rt->node()->GetLocalPosition().x, 110);
}

TEST_F(RenderTest, ASetAnchoredPositionWinsOverAMoveByANewParent) {
    // What a dialog manager does: take a dialog under the canvas and make it fill it.
    Canvas* canvas = MakeCanvas();
    RectTransform* holder = MakeRect("Holder", canvas->node(), {200, 300}, {100, 100});
    RectTransform* dialog = MakeRect("Dialog", holder->node(), {10, 10}, {50, 50});
    // Passing true keeps the world position, so the dialog first lands at (200 + 10, 300 + 10)
    // under the canvas. The anchored position set next must win over that move, although both
    // happen before the same layout pass.
    dialog->node()->SetParent(canvas->node(), true);
    dialog->anchoredPosition = {0, 0};
    dialog->anchorMin = {0, 0};
    dialog->anchorMax = {1, 1};
    dialog->sizeDelta = {0, 0};
    canvas->ApplyLayout();
    EXPECT_EQ(dialog->anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(dialog->node()->GetLocalPosition(), (Vec3{0, 0, 0}));
    // With anchors on opposite corners and no size delta, the dialog takes the full 720 by 1280 of
    // the canvas.
    EXPECT_EQ(dialog->rect().size(), (Vec2{720, 1280}));

    // Kept world position with nothing set after: the move becomes the anchored position.
    RectTransform* badge = MakeRect("Badge", holder->node(), {10, 10}, {20, 20});
    badge->node()->SetParent(canvas->node(), true);
    canvas->ApplyLayout();
    EXPECT_EQ(badge->anchoredPosition, (Vec2{210, 310}));
}

TEST_F(RenderTest, CanvasCoversTheViewportAndMapsToScreenPixels) {
    Canvas* canvas = MakeCanvas();
    RectTransform* top = MakeRect("TopLeft", canvas->node(), {0, 0}, {100, 100});
    // Anchors and pivot share the top left corner, so the bounds on the screen run from (0, 0) to
    // (100, 100).
    top->anchorMin = top->anchorMax = top->pivot = {0, 1};
    top->ApplyLayout();
    Vec2 min, max;
    top->GetScreenBounds(min, max);
    EXPECT_NEAR(min.x, 0, 1e-3);
    EXPECT_NEAR(min.y, 0, 1e-3);
    EXPECT_NEAR(max.x, 100, 1e-3);
    EXPECT_NEAR(max.y, 100, 1e-3);

    // A wider window: 9:16 is kept with bars at the sides, and the canvas scales with the height.
    Screen::Set(1440, 1280, 1);
    canvas->ApplyLayout();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
    top->GetScreenBounds(min, max);
    // A height of 1280 allows a width of 720, and the remaining 720 pixels are split into two bars
    // of 360.
    EXPECT_NEAR(min.x, 360, 1e-3);
    EXPECT_NEAR(max.y, 100, 1e-3);
    Screen::Set(360, 640, 1);
    // No layout pass follows the new size here: the scale and the bounds are worked out from the
    // current screen. At half scale the 100 unit square covers 50 pixels, so its centre is at 25,
    // and 49 lies inside while 51 lies outside.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_NEAR(top->ScreenCenter().x, 25, 1e-3);
    EXPECT_NEAR(top->ScreenCenter().y, 25, 1e-3);
    EXPECT_TRUE(top->ContainsScreenPoint({49, 49}));
    EXPECT_FALSE(top->ContainsScreenPoint({51, 10}));
}

namespace {
struct LetterboxCase {
    int w, h;
    ScreenRect expect;
};
}  // namespace

TEST_F(RenderTest, LetterboxKeepsTheDesignAspect) {
    // At 1000x960 the height limits the area: 960 * 9 / 16 = 540 wide, with bars of (1000 - 540) /
    // 2 = 230. At 540x1200 the width does: 540 * 16 / 9 = 960 high, with bars of 120.
    const LetterboxCase cases[] = {
        {540, 960, {0, 0, 540, 960}},
        {1000, 960, {230, 0, 540, 960}},
        {540, 1200, {0, 120, 540, 960}},
        {720, 1280, {0, 0, 720, 1280}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ScreenRect r = Screen::Letterbox(float(c.w), float(c.h));
        EXPECT_FLOAT_EQ(r.x, c.expect.x);
        EXPECT_FLOAT_EQ(r.y, c.expect.y);
        EXPECT_FLOAT_EQ(r.w, c.expect.w);
        EXPECT_FLOAT_EQ(r.h, c.expect.h);
    }
}

TEST_F(RenderTest, ScreenAndWorldPointsConvertBothWaysThroughTheLetterbox) {
    camera->node()->SetPosition({1, 2, -10});
    struct Case {
        int w, h;
        Vec2 screen, world;
    };
    // The view is 7.2 by 12.8 units, so its corners lie 3.6 and 6.4 from the camera. At 960 pixels
    // high that makes 960 / 12.8 = 75 pixels per unit, and a point 75 pixels right of the centre
    // and 75 above it is the world point (2, 3).
    const Case cases[] = {
        {720, 1280, {360, 640}, {1, 2}},            // centre of the screen is the camera
        {720, 1280, {0, 0}, {1 - 3.6f, 2 + 6.4f}},   // top-left corner
        {1000, 960, {230, 960}, {1 - 3.6f, 2 - 6.4f}},   // bottom-left of the letterboxed view
        {1000, 960, {500 + 75, 480 - 75}, {2, 3}},       // 75 window pixels per unit at 960 high
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::Set(c.w, c.h, 1);
        Vec3 w = camera->ScreenToWorldPoint({c.screen.x, c.screen.y, 0});
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
        // Going back from the expected world point, not from the computed one, keeps errors in the
        // two directions from cancelling out.
        Vec3 s = camera->WorldToScreenPoint({c.world.x, c.world.y, 0});
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
    }
}

TEST_F(RenderTest, MainCameraIsTheLiveOneWithTheLowestDepth) {
    auto* second = Node::Create("Second")->AddComponent<Camera>();
    second->depth = -1;
    EXPECT_EQ(Camera::main(), second);
    // An inactive node and a disabled component both take a camera out of the choice, and with
    // none left the answer is null.
    second->node()->SetActive(false);
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
