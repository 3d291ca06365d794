// The promotion on the start screen in a real window: its picture plays frame after frame, and its
// pixels stay hard when scaled up.
#include "engine/platform/DataFolder.h"
#include "engine/platform/Prefs.h"
#include "game/services/CrossProm.h"
#include "game/services/CrossPromoManager.h"
#include "tests/engine/platform/GifWriter.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/game/VisualGame.h"

namespace {

class CrossPromVisual : public VisualGame {
protected:
    // A kept promotion, as a download of an earlier run leaves it: 8 × 8, its two halves two colours.
    static void KeepPromotion() {
        GifPlan plan{8, 8, {{230, 30, 30}, {30, 30, 230}, {30, 200, 30}, {250, 250, 250}}};
        for (uint8_t left : {0, 2}) {
            GifPlan::Frame f{.width = 8, .height = 8, .delayCs = 40};
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) f.indices.push_back(x < 4 ? left : static_cast<uint8_t>(left + 1));
            plan.frames.push_back(f);
        }
        CrossLocalItem item{true, "https://store.invalid/tub", "http://127.0.0.1/promo/tub.gif", "Tub"};
        ASSERT_TRUE(DataFolder::WriteWhole(item.GetGifPath(), WriteGif(plan)));
        ASSERT_TRUE(Prefs::SetString(CrossPromoManager::CrossKey, ToJsonText(CrossLocalCfg{true, 1, {item}, {}})));
        CrossPromoManager::Instance()->LoadLocalBytes();
    }
    void Save(const std::string& file) {
        const std::string path = std::string(MIRELO_BINARY_DIR) + "/" + file;
        ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
        if (shot) SDL_FreeSurface(shot);
        shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr) << IMG_GetError();
    }
    // The picture spans canvas x -332 to -188 at y 60; its halves meet at x -260.
    void ExpectHalves(bool (*left)(Rgb), bool (*right)(Rgb)) const {
        for (float x : {-320.f, -290.f, -264.f}) EXPECT_TRUE(left(At(x, 60))) << "left half at " << x;
        for (float x : {-256.f, -230.f, -200.f}) EXPECT_TRUE(right(At(x, 60))) << "right half at " << x;
    }
    static bool Red(Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; }
    static bool Blue(Rgb c) { return c.b > 200 && c.r < 60 && c.g < 60; }
    static bool Green(Rgb c) { return c.g > 170 && c.r < 60 && c.b < 60; }
    static bool White(Rgb c) { return c.White(); }
};

TEST_F(CrossPromVisual, TheStartScreenPlaysTheKeptPictureFrameByFrameWithHardPixels) {
    KeepPromotion();
    Shoot("StartScene", "cross-prom-0.png", 3);
    Node* node = Node::FindByName("Canvas/CrossProm");
    ASSERT_NE(node, nullptr) << "the promotion shows";
    AnimatedImage* picture = node->GetComponent<CrossProm>()->animatedImage.Get();
    ASSERT_EQ(picture->CurrentFrame(), 0u);
    ExpectHalves(Red, Blue);

    // The next frame comes by itself, 0.4 s later.
    ASSERT_TRUE(PumpUntil([&] { return picture->CurrentFrame() == 1; }, [] { App::RunFrames(1); }));
    App::RunFrames(1);
    Save("cross-prom-1.png");
    ExpectHalves(Green, White);
}

}  // namespace
