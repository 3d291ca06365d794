// The reward dialog in a real window under Xvfb (ctest -L visual): the development scene
// "EconomyShowcase" is drawn, saved as a PNG and read back. Skipped in headless runs.
#include "tests/game/VisualGame.h"

using EconomyVisual = VisualGame;

TEST_F(EconomyVisual, TheRewardDialogIsAWhitePanelWithAGreenButtonOverTheDimmedScreen) {
    Shoot("EconomyShowcase", "economy_reward_dialog.png", 30);   // past the 0.2 s pop-in
    // The panel is 580×660 canvas units centred 20 units up.
    auto at = [&](float cx, float cy) { return At(cx, cy); };

    const Rgb panel = at(-230, -60);
    EXPECT_GT(panel.r, 240);
    EXPECT_GT(panel.g, 240);
    EXPECT_GT(panel.b, 240);

    const Rgb button = at(-120, -240);
    EXPECT_GT(button.g, button.r + 60) << "primary button green";
    EXPECT_GT(button.g, button.b + 60);

    const Rgb dimmed = at(-340, -560);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 240) << "the dimming layer covers the scene";

    int cyan = 0;   // the count "+50" in the diamonds' cyan
    for (int x = -120; x <= 120; x += 2) {
        const Rgb p = at(static_cast<float>(x), -110);
        if (p.b > 150 && p.g > 110 && p.r < 90) ++cyan;
    }
    EXPECT_GT(cyan, 5);
}
