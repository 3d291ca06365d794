// The desktop advert as a player meets it: the shipped view in a headless engine, its close
// button pressed through the real pointer path.
#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/host/Engine.h"
#include "engine/host/ReplayDriver.h"
#include "engine/render/Canvas.h"
#include "engine/render/Text.h"
#include "game/bridge/AndroidUtils.h"
#include "game/bridge/DesktopSdk.h"
#include "game/bridge/NativeCallBack.h"
#include "game/services/ServicesTypes.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using CallbackLog = std::vector<std::pair<std::string, std::string>>;

// Boots the engine without a window but with the shipped resources, so the advert's view is really
// built and a press can find its button.
class AdvertOverlayView : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        options.dataDir = data.path;
        options.resourceDir = MIRELO_RESOURCE_DIR;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(Engine::Boot(options, error)) << error;
        RegisterServicesTypes();
        SceneManager::CreateEmptyScene("Test");
        NativeCallBack::CreateNode();
        for (const char* name : {"onShowInterstitialAdStart", "onInterstitialAdFinished", "onShowVideoAdBegin",
                                 "onVideoAdFinished", "onShowVideoAdEnd"})
            NativeCallBack::Route(name, [this, n = std::string(name)](const std::string& arg) { received.emplace_back(n, arg); });
        // Default options keep the advert's view on. The bridge is owned by AndroidUtils from
        // here, and the typed pointer below only borrows it.
        AndroidUtils::SetBridge(std::make_unique<DesktopSdk>());
        desktop = AndroidUtils::BridgeAs<DesktopSdk>();
    }
    void TearDown() override {
        // The routes hold a pointer to this fixture, so they are dropped before it goes away.
        NativeCallBack::ClearRoutes();
        Engine::Shutdown();
    }
    // A missing node or text gives a marker with the path instead of a null access, so a failed
    // comparison says which part of the view was not found.
    static std::string TextOf(AdvertOverlay* advert, const std::string& path) {
        Node* n = advert->node()->Find(path);
        Text* t = n ? n->GetComponent<Text>() : nullptr;
        return t ? t->text : "<missing " + path + ">";
    }

    TempFolder data;
    DesktopSdk* desktop = nullptr;
    CallbackLog received;
};

TEST_F(AdvertOverlayView, ARewardedVideoCanBeSkippedWithItsButton) {
    AndroidUtils::Instance()->CallStatic("showRewardVideoAd", {"StoreMan"});
    AdvertOverlay* advert = desktop->CurrentAdvert();
    ASSERT_NE(advert, nullptr);
    EXPECT_NE(advert->GetComponent<Canvas>(), nullptr);   // the shipped view, not the bare stand-in
    App::RunSeconds(1.5);
    EXPECT_EQ(TextOf(advert, "Panel/Title"), "Advert");
    // After 1.5 of the five seconds 3.5 are left, and the label rounds up to 4.
    EXPECT_EQ(TextOf(advert, "Panel/Countdown"), "4");
    EXPECT_EQ(TextOf(advert, "Panel/Close/Label"), "Skip");
    std::string error;
    ASSERT_TRUE(ReplayDriver::Press("AdvertOverlay.CloseClicked", -1, error)) << error;
    // All three answers are there as soon as the press returns, in this order. The video counts as
    // skipped because the countdown was still running.
    EXPECT_EQ(received, (CallbackLog{{"onShowVideoAdBegin", ""},
                                     {"onVideoAdFinished", R"({"isSkipped":true})"},
                                     {"onShowVideoAdEnd", ""}}));
    // The advert is gone only after another frame, not within the press itself.
    App::RunFrames(1);
    EXPECT_EQ(desktop->CurrentAdvert(), nullptr);
}

TEST_F(AdvertOverlayView, AnInterstitialOffersItsCloseButtonOnlyAfterTheCountdown) {
    AndroidUtils::Instance()->CallStatic("showInterstitalAd", {"default"});
    AdvertOverlay* advert = desktop->CurrentAdvert();
    ASSERT_NE(advert, nullptr);
    App::RunSeconds(1.0);
    Node* close = advert->node()->Find("Panel/Close");
    ASSERT_NE(close, nullptr);
    // Unlike the rewarded video, which shows Skip from early on, an interstitial keeps its button
    // inactive while the countdown runs.
    EXPECT_FALSE(close->ActiveSelf());
    // The press waits for the button to appear: the countdown has to run out first.
    std::string error;
    ASSERT_TRUE(ReplayDriver::Press("AdvertOverlay.CloseClicked", -1, error)) << error;
    // Only one second was run by hand, so the rest of the countdown must have passed inside Press,
    // which runs frames until the button can be hit.
    EXPECT_GE(Time::time, AdvertOverlay::kCountdownSeconds);
    EXPECT_EQ(received, (CallbackLog{{"onShowInterstitialAdStart", ""},
                                     {"onInterstitialAdFinished", R"({"channelName":"desktop"})"}}));
}

}  // namespace
