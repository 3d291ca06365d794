/*
 * Checks UI geometry first as plain numbers and then as recorded draws. The slice tests call the
 * quad builders directly with corners and a caller's array. The fixture tests build nodes under a
 * canvas, run frames through App, and read back what the Null() backend recorded: draw order,
 * clip, vertex colour and live textures. Draws() holds the latest frame only, so a frame must run
 * after each change before it is read.
 */
#include "RenderFixture.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/SliceGeometry.h"
#include "engine/render/Text.h"

#include <vector>

// Quads come row by row from the minimum corner, so with all nine present q[0] is a corner, q[4]
// the centre and q[8] the opposite corner.
TEST(SliceGeometry, SlicedKeepsBordersAndStretchesTheMiddle) {
    const float border[4] = {10, 8, 10, 8};
    UVQuad q[9];
    int n = SliceGeometry::Sliced({-100, -50}, {100, 50}, {60, 40}, border, 1, true, q);
    ASSERT_EQ(n, 9);
    // Corners keep their pixel size; the centre takes the rest.
    EXPECT_FLOAT_EQ(q[0].max.x - q[0].min.x, 10);
    EXPECT_FLOAT_EQ(q[0].max.y - q[0].min.y, 8);
    // The rectangle is 200 × 100, so the centre gets 200 - 10 - 10 = 180 by 100 - 8 - 8 = 84.
    EXPECT_FLOAT_EQ(q[4].max.x - q[4].min.x, 180);
    EXPECT_FLOAT_EQ(q[4].max.y - q[4].min.y, 84);
    EXPECT_FLOAT_EQ(q[4].uvMin.x, 10.f / 60);
    EXPECT_FLOAT_EQ(q[4].uvMax.y, 1 - 8.f / 40);
    EXPECT_FLOAT_EQ(q[8].max.x, 100);
    EXPECT_FLOAT_EQ(q[8].uvMax.x, 1);

    // A rectangle narrower than both borders shrinks them in proportion and drops the middle column.
    n = SliceGeometry::Sliced({0, 0}, {10, 100}, {60, 40}, border, 1, false, q);
    // Borders of 10 + 10 into a width of 10 are halved to 5 each, leaving the middle no width: two
    // columns by three rows make 6 quads.
    EXPECT_EQ(n, 6);
    EXPECT_FLOAT_EQ(q[0].max.x, 5);
}

TEST(SliceGeometry, FilledCutsFromItsOrigin) {
    struct Case {
        float amount;
        bool vertical;
        int origin;
        UVQuad expect;
        int count;
    };
    // Position and UV are cut by the same share, so the picture is cropped, not squeezed: 0.25 of
    // 200 is 50 wide, and from origin 1 it spans 150 to 200 with u from 0.75 to 1. An amount over
    // 1 counts as full, and 0 yields no quad.
    const Case cases[] = {
        {0.25f, false, 0, {{0, 0}, {50, 40}, {0, 0}, {0.25f, 1}}, 1},
        {0.25f, false, 1, {{150, 0}, {200, 40}, {0.75f, 0}, {1, 1}}, 1},
        {0.5f, true, 0, {{0, 0}, {200, 20}, {0, 0}, {1, 0.5f}}, 1},
        {1.5f, false, 0, {{0, 0}, {200, 40}, {0, 0}, {1, 1}}, 1},
        {0, false, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        UVQuad q[1];
        ASSERT_EQ(SliceGeometry::Filled({0, 0}, {200, 40}, c.amount, c.vertical, c.origin, q), c.count);
        if (!c.count) continue;
        EXPECT_EQ(q[0].min, c.expect.min);
        EXPECT_EQ(q[0].max, c.expect.max);
        EXPECT_EQ(q[0].uvMin, c.expect.uvMin);
        EXPECT_EQ(q[0].uvMax, c.expect.uvMax);
    }
}

TEST_F(RenderTest, ImageNativeSizeAndPreservedAspect) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("Icon", canvas->node(), {0, 0}, {10, 10});
    auto* image = rt->node()->AddComponent<Image>();
    image->sprite = TestSprite(120, 60);
    image->SetNativeSize();
    EXPECT_EQ(rt->rect().size(), (Vec2{120, 60}));
    rt->SetSizeDelta({100, 100});
    image->preserveAspect = true;
    UVQuad q[9];
    // A 2:1 sprite in a 100 × 100 rectangle is limited by the width: 100 × 50, centred, hence y
    // from -25 to 25.
    ASSERT_EQ(image->BuildQuads(q), 1);
    EXPECT_EQ(q[0].min, (Vec2{-50, -25}));
    EXPECT_EQ(q[0].max, (Vec2{50, 25}));
}

TEST_F(RenderTest, UIDrawsOverTheWorldInCanvasOrderAndHierarchyOrder) {
    auto* line = Node::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}});
    line->sortingOrder = 1000;
    Canvas* top = MakeCanvas(10);
    Canvas* bottom = MakeCanvas(-5);
    auto* a = MakeRect("A", top->node(), {0, 0}, {10, 10})->node()->AddComponent<Image>();
    auto* b = MakeRect("B", bottom->node(), {0, 0}, {10, 10})->node()->AddComponent<Image>();
    RectTransform* parent = MakeRect("P", bottom->node(), {0, 0}, {10, 10});
    auto* c = parent->node()->AddComponent<Image>();
    auto* d = MakeRect("D", parent->node(), {0, 0}, {10, 10})->node()->AddComponent<Image>();
    App::RunFrames(1);
    std::vector<const Object*> drawn;
    for (auto& r : Null().Draws()) drawn.push_back(r.source);
    // The line comes first despite its order of 1000, which doesn't compete with the canvases'
    // orders. Canvas -5 precedes canvas 10 although it was made later; within it siblings go in
    // creation order and a parent before its child.
    EXPECT_EQ(drawn, (std::vector<const Object*>{line, b, c, d, a}));
}

TEST_F(RenderTest, CanvasGroupAlphaMultipliesAndMasksClipChildren) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->node(), {0, 0}, {200, 100});
    panel->node()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->node()->AddComponent<RectMask2D>();
    RectTransform* child = MakeRect("Child", panel->node(), {150, 0}, {200, 200});
    auto* image = child->node()->AddComponent<Image>();
    image->color = Color(1, 1, 1, 0.5f);
    App::RunFrames(1);
    ASSERT_EQ(Null().Draws().size(), 1u);
    const auto& d = Null().Draws()[0];
    EXPECT_EQ(d.source, image);
    EXPECT_TRUE(d.clipped);
    // The clip is the panel's own rectangle in pixels, centred on (360, 640): 360 - 100 = 260 and
    // 640 - 50 = 590. The child reaches past it on the right, above and below.
    EXPECT_EQ(d.clip, (RectI{260, 590, 200, 100}));
    // Group alpha times image alpha: 0.5 × 0.5 × 255 = 63.75, rounded to 64.
    EXPECT_EQ(Null().Vertices()[0].a, 64);

    panel->node()->GetComponent<CanvasGroup>()->alpha = 0;
    App::RunFrames(1);
    // At zero alpha the image is left out altogether, not submitted as an invisible draw.
    EXPECT_TRUE(Null().Draws().empty());
}

TEST_F(RenderTest, TextWrapsShrinksToFitAndPicksAFontForChinese) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("Label", canvas->node(), {0, 0}, {300, 60});
    auto* text = rt->node()->AddComponent<Text>();
    text->fontSize = 30;
    text->text = "one two three four five six seven eight";
    text->verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_GT(text->LineCount(), 1);
    EXPECT_LE(text->PreferredSize().x, 300);

    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    text->resizeTextMaxSize = 60;
    int fitted = text->UsedFontSize();
    EXPECT_GE(fitted, 8);
    // The upper limit of 60 lies above fontSize, so a result under 30 comes from fitting the
    // 60-high box.
    EXPECT_LT(fitted, 30);
    EXPECT_LE(text->PreferredSize().y, 60.5f);

    text->resizeTextForBestFit = false;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->text = "关卡 12";
    EXPECT_EQ(text->LineCount(), 1);
    // CJK glyphs come from the second font, so the label is as wide as its characters.
    EXPECT_GT(text->PreferredSize().x, 30 * 2);

    // Drawing makes one texture, kept until the text changes.
    App::RunFrames(2);
    ASSERT_EQ(Null().Draws().size(), 1u);
    int textures = Null().LiveTextureCount();
    text->color = Color(1, 0, 0);
    App::RunFrames(1);
    EXPECT_EQ(Null().LiveTextureCount(), textures);
    text->text = "关卡 13";
    App::RunFrames(1);
    // A new text needs a new picture, so an unchanged count means the old texture doesn't stay
    // alive beside it.
    EXPECT_EQ(Null().LiveTextureCount(), textures);
    EXPECT_NE(Null().Draws()[0].texture, 0u);
}
