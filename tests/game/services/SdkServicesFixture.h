#pragma once
// A headless game for the advert, analytics and other SDK-service tests: a temporary data folder,
// the game's component types, the scripted bridge (or the desktop one), the "NativeCallBack"
// receiver, a scene with a "Canvas", a clock the test moves by hand, and the log lines written.
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Engine.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/resources/Resources.h"
#include "game/boot/GameTypes.h"
#include "game/frame/Utils.h"
#include "game/bridge/AndroidUtils.h"
#include "game/services/IAdListener.h"
#include "game/bridge/NativeCallBack.h"
#include "game/bridge/ScriptedBridge.h"
#include "tests/game/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One analytics event as the SDK received it.
struct SentEvent {
    std::string name;
    Json params;
};

// Writes every advert event it hears, in order: "begin", "finished:true", "end", "interstitialEnd:<channel>".
class RecordingAdListener : public IAdListener {
public:
    void OnRewardedVideoFinished(bool isRewarded) override {
        heard.push_back(std::string("finished:") + (isRewarded ? "true" : "false"));
    }
    void OnInterstitialAdEnd(const std::string& channelName) override { heard.push_back("interstitialEnd:" + channelName); }
    void OnShowVideoAdBegin() override { heard.push_back("begin"); }
    void OnShowVideoAdEnd() override { heard.push_back("end"); }

    std::vector<std::string> heard;
};

class SdkServicesTest : public TestGame {
protected:
    // The start of the test run on the game's clock (local milliseconds); any fixed value will do.
    static constexpr int64_t kStart = 1'750'000'000'000;

    void SetUp() override {
        TestGame::SetUp();
        if (HasFatalFailure()) return;
        SceneManager::CreateEmptyScene("Test");
        Node* canvas = Node::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        ASSERT_NE(NativeCallBack::CreateNode(), nullptr);
        UseScriptedBridge();
        Utils::SetClockForTests([this] { return now; });
        logObserver = Log::AddObserver([this](LogLevel, const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        Log::RemoveObserver(logObserver);
        Utils::SetClockForTests(nullptr);
        DeviceInfo::ClearOverrides();
        TestGame::TearDown();
        NativeCallBack::ClearRoutes();
    }

    // A fresh scripted bridge that records from now on.
    ScriptedBridge* UseScriptedBridge() {
        AndroidUtils::SetBridge(std::make_unique<ScriptedBridge>());
        return Bridge();
    }
    static ScriptedBridge* Bridge() { return AndroidUtils::BridgeAs<ScriptedBridge>(); }
    static bool Send(const std::string& callback, const std::string& arg = "") {
        return NativeCallBack::Deliver(callback, arg);
    }

    // The analytics events sent so far, oldest first.
    static std::vector<SentEvent> Events() {
        std::vector<SentEvent> events;
        for (const auto& call : Bridge()->CallsOf("trackEvent")) {
            SentEvent e{NativeBridge::ArgText(call.args, 0), Json()};
            EXPECT_TRUE(ParseJson(NativeBridge::ArgText(call.args, 1), e.params, nullptr));
            events.push_back(std::move(e));
        }
        return events;
    }
    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const SentEvent& e : Events()) names.push_back(e.name);
        return names;
    }
    static size_t CallCount(const std::string& method) { return Bridge()->CallsOf(method).size(); }

    bool Logged(const std::string& line) const { return std::find(logged.begin(), logged.end(), line) != logged.end(); }

    int64_t now = kStart;
    std::vector<std::string> logged;
    int logObserver = 0;
};
