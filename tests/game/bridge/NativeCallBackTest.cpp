/*
 * Follows a callback from the SDK side to the game code that asked for it. A name is routed to a
 * component's method or to a function, and Deliver hands the argument over at once, while Post
 * keeps it for the receiver node's next frame. Both depend on that node being in the scene, which
 * the fixture sees to before each test.
 */
#include "game/bridge/NativeCallBack.h"

#include "engine/platform/Log.h"
#include "game/bridge/AndroidUtils.h"
#include "game/bridge/ScriptedBridge.h"
#include "tests/game/bridge/ServicesFixture.h"

namespace {

// A manager that takes one callback.
class FakeAdsManager : public Component {
public:
    std::vector<std::string> finished;
    int begun = 0;
    void OnVideoAdFinished(const std::string& arg) { finished.push_back(arg); }
    void OnShowVideoAdBegin() { ++begun; }
};

class NativeCallBackTest : public ServicesTest {};

TEST_F(NativeCallBackTest, ACallbackSentByTheBridgeReachesTheRoutedManager) {
    auto* ads = Node::Create("Ads")->AddComponent<FakeAdsManager>();
    NativeCallBack::Route("onVideoAdFinished", ads, &FakeAdsManager::OnVideoAdFinished);
    NativeCallBack::Route("onShowVideoAdBegin", ads, &FakeAdsManager::OnShowVideoAdBegin);
    AndroidUtils::SetBridge(std::make_unique<ScriptedBridge>());
    auto* bridge = AndroidUtils::BridgeAs<ScriptedBridge>();
    ASSERT_NE(bridge, nullptr);
    // The handler for this name takes no argument, so the text sent with it is dropped.
    EXPECT_TRUE(bridge->SendCallback("onShowVideoAdBegin", "ignored"));
    EXPECT_TRUE(bridge->SendCallback("onVideoAdFinished", R"({"isSkipped":false})"));
    EXPECT_EQ(ads->begun, 1);
    EXPECT_EQ(ads->finished, std::vector<std::string>{R"({"isSkipped":false})"});
}

TEST_F(NativeCallBackTest, ARouteLapsesWithItsOwnerAndALaterRouteReplacesIt) {
    auto* first = Node::Create("First")->AddComponent<FakeAdsManager>();
    NativeCallBack::Route("onVideoAdFinished", first, &FakeAdsManager::OnVideoAdFinished);
    // The node goes at once, so the route has to be found dead without a frame in between.
    DestroyImmediate(first->node());
    EXPECT_FALSE(NativeCallBack::IsRouted("onVideoAdFinished"));
    // The result tells whether the receiver node took the callback, not whether a route existed.
    EXPECT_TRUE(NativeCallBack::Deliver("onVideoAdFinished", "{}"));   // received, nobody to tell

    auto* a = Node::Create("A")->AddComponent<FakeAdsManager>();
    auto* b = Node::Create("B")->AddComponent<FakeAdsManager>();
    NativeCallBack::Route("onVideoAdFinished", a, &FakeAdsManager::OnVideoAdFinished);
    NativeCallBack::Route("onVideoAdFinished", b, &FakeAdsManager::OnVideoAdFinished);
    NativeCallBack::Deliver("onVideoAdFinished", "x");
    // A name has one route at a time, so the later owner gets the callback alone and not in
    // addition to the first.
    EXPECT_TRUE(a->finished.empty());
    EXPECT_EQ(b->finished.size(), 1u);
}

TEST_F(NativeCallBackTest, UnknownCallbacksAreLoggedAndReachNoRoute) {
    std::vector<std::string> warnings;
    int observer = Log::AddObserver([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) warnings.push_back(line);
    });
    // The name is routed on purpose: the record staying empty then shows that an unknown name is
    // turned away before the routes are looked at.
    RecordCallbacks({"onSomethingNew"});
    NativeCallBack::Deliver("onSomethingNew", "arg");
    Log::RemoveObserver(observer);
    EXPECT_TRUE(received.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("NativeCallBack unknown callback:onSomethingNew"), std::string::npos);
}

TEST_F(NativeCallBackTest, PostedAnswersArriveInTheReceiversNextFrame) {
    RecordCallbacks({"onRemoteConfigReceived"});
    NativeCallBack::Post("onRemoteConfigReceived", "");
    EXPECT_TRUE(received.empty());
    App::RunFrames(1);
    EXPECT_EQ(received, (CallbackLog{{"onRemoteConfigReceived", ""}}));
    App::RunFrames(1);
    // Still one after a second frame: a posted answer is taken off the queue when delivered.
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(NativeCallBackTest, WithoutTheReceiverNodeAnswersAreDropped) {
    RecordCallbacks({"onVideoAdFinished"});
    // Takes away the node the fixture made, to stand for an answer that comes when nothing can
    // receive it.
    DestroyImmediate(NativeCallBack::Find()->node());
    EXPECT_EQ(NativeCallBack::Find(), nullptr);
    EXPECT_FALSE(NativeCallBack::Deliver("onVideoAdFinished", "{}"));
    EXPECT_TRUE(received.empty());
    // Start-up makes exactly one receiver, however often it is asked.
    NativeCallBack* made = NativeCallBack::CreateNode();
    EXPECT_EQ(NativeCallBack::CreateNode(), made);
    EXPECT_EQ(made->node()->name, "NativeCallBack");
}

}  // namespace
