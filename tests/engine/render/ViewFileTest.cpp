/*
 * Loads prefabs through Resources and checks that the values written in them arrive in the
 * components' fields. The widget prefab is also run for a frame, so its fields are followed into
 * the recorded draws. Children are reached by slash-separated paths from the root.
 */
#include "RenderFixture.h"

#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Text.h"

TEST_F(RenderTest, ViewFilesSetEveryWidgetField) {
    Node* root = Resources::Instantiate("Prefabs/Widgets");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 3);
    Node* panel = root->Find("Panel");
    // ASSERT rather than EXPECT, because the pointer is dereferenced next and a failed load must
    // end the test here.
    ASSERT_NE(panel, nullptr);
    auto* image = panel->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->type, ImageType::Sliced);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_FLOAT_EQ(image->sprite->border[0], 10);
    EXPECT_EQ(image->color, Color::Rgb255(0xFF, 0xB2, 0x3E));
    EXPECT_EQ(panel->GetComponent<RectTransform>()->rect().size(), (Vec2{680, 1240}));

    auto* label = root->Find("Panel/Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "Hello");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->fontStyle, FontStyle::Bold);
    EXPECT_FLOAT_EQ(root->Find("Panel/Label")->GetLocalPosition().y, 300);

    auto* bar = root->Find("Panel/Bar")->GetComponent<Image>();
    EXPECT_EQ(bar->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);

    App::RunFrames(1);
    // Panel (9 slices in one draw), label, bar.
    ASSERT_EQ(Null().Draws().size(), 3u);
    // 9 slices × 4 corners = 36: each quad brings its own four vertices, and neighbouring slices
    // share none.
    EXPECT_EQ(Null().Draws()[0].vertexCount, 36);
}

TEST_F(RenderTest, ViewFilesDescribeLinesWithGradients) {
    Node* water = Resources::Instantiate("Prefabs/Water");
    ASSERT_NE(water, nullptr);
    auto* line = water->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->sortingOrder, -120);
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
    ASSERT_EQ(line->colorGradient.colorKeys.size(), 2u);
    // The blue channel is given in 0..255 steps and held as a float, so it is compared with a
    // small tolerance.
    EXPECT_NEAR(line->colorGradient.Evaluate(0).b, 241 / 255.f, 1e-5);
    EXPECT_FLOAT_EQ(line->colorGradient.Evaluate(1).a, 0.5f);
}
