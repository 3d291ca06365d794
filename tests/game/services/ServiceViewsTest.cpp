/*
 * Runs two service views in a headless scene and checks how they react to the rest of the game.
 * The native advert counts open dialogs from dispatched events and asks the SDK to show or remove
 * it. The no-network notice is a dialog itself, closed by a reachable network or by the player.
 */
#include "game/config/AppConstant.h"
#include "game/frame/DialogManager.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/services/NativeAdsComponent.h"
#include "game/services/NetworkCheckComponent.h"
#include "tests/game/services/SdkServicesFixture.h"

namespace {

using ServiceViewsTest = SdkServicesTest;

TEST_F(ServiceViewsTest, TheNativeAdvertFollowsTheDialogStack) {
    Node* view = Node::Create("NativeAds");
    auto* ads = view->AddComponent<NativeAdsComponent>();
    ads->offsetY = 120;
    App::RunFrames(1);   // Start
    EXPECT_EQ(CallCount("isShowNativeAd"), 1u);
    EXPECT_EQ(NativeBridge::ArgText(Bridge()->Calls().back().args, 0), "ads");

    TTEventDispatcher* events = TTEventDispatcher::Instance();
    events->DispatchEvent(AppConstant::DialogPoped);
    events->DispatchEvent(AppConstant::DialogPoped);
    // Showing and removing go through the same SDK method. Each opened dialog asks for a removal,
    // but only the close that brings the count to 0 asks to show again.
    EXPECT_EQ(ads->popedCount, 2);
    events->DispatchEvent(AppConstant::DialogClosed);
    EXPECT_EQ(ads->popedCount, 1);
    EXPECT_EQ(CallCount("isShowNativeAd"), 3u);   // shown, removed twice; one dialog still open
    events->DispatchEvent(AppConstant::DialogClosed);
    EXPECT_EQ(ads->popedCount, 0);
    EXPECT_EQ(CallCount("isShowNativeAd"), 4u);   // shown again

    DestroyImmediate(view);
    EXPECT_EQ(CallCount("isShowNativeAd"), 5u);   // removed when it goes
    // A listener left behind would let a later dialog event reach a destroyed component.
    EXPECT_EQ(events->ListenerCount(AppConstant::DialogPoped), 0);
    EXPECT_EQ(events->ListenerCount(AppConstant::DialogClosed), 0);
}

TEST_F(ServiceViewsTest, TheNoNetworkNoticeClosesItselfOnceANetworkIsReachable) {
    DeviceInfo::OverrideNetworkReachability(0);
    NetworkCheckComponent* notice = NetworkCheckComponent::CreateAndPop();
    ASSERT_NE(notice, nullptr);
    // This reference turns false once the node is destroyed, so it can still be checked when
    // `notice` may no longer be used.
    Ref<Node> view = notice->node();
    EXPECT_TRUE(DialogManager::Instance()->HasDialog());
    App::RunFrames(30);
    EXPECT_TRUE(view);
    DeviceInfo::OverrideNetworkReachability(2);
    App::RunFrames(1);
    EXPECT_FALSE(view);
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
}

TEST_F(ServiceViewsTest, TheNoNetworkNoticeCanBeDismissed) {
    DeviceInfo::OverrideNetworkReachability(0);
    NetworkCheckComponent* notice = NetworkCheckComponent::CreateAndPop();
    ASSERT_NE(notice, nullptr);
    notice->CloseClicked();
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
}

}  // namespace
