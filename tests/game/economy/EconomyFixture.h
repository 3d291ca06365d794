#pragma once
// A headless game for the economy tests: the engine booted on a temporary data folder with the
// shipped resources, a scene with a "Canvas" for the dialogs, the scripted SDK bridge (adverts
// and analytics), a fresh player record, and StoreMan listening to the advert manager.
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/host/Engine.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "game/boot/GameTypes.h"
#include "game/config/ConfigMan.h"
#include "game/economy/GetItemComponent.h"
#include "game/economy/LuckySpinComponent.h"
#include "game/economy/StoreMan.h"
#include "game/frame/DialogManager.h"
#include "game/frame/AudioPlayer.h"
#include "tests/game/SeamFakes.h"
#include "game/player/PlayerMan.h"
#include "game/bridge/AndroidUtils.h"
#include "game/bridge/NativeCallBack.h"
#include "game/bridge/ScriptedBridge.h"
#include "tests/game/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

class EconomyTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        if (HasFatalFailure()) return;
        SceneManager::CreateEmptyScene("Test");
        canvas = Node::Create("Canvas");
        canvas->layer = Layers::UI;
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();

        NativeCallBack::ClearRoutes();
        AndroidUtils::SetBridge(std::make_unique<ScriptedBridge>());
        bridge = AndroidUtils::BridgeAs<ScriptedBridge>();
        ASSERT_NE(bridge, nullptr);
        ASSERT_NE(NativeCallBack::CreateNode(), nullptr);

        ASSERT_TRUE(ConfigMan::Instance()->Reload()) << ConfigMan::Instance()->ReloadError();
        PlayerMan::Instance()->InitData();
        StoreMan::Instance()->Init();
    }
    void TearDown() override {
        TestGame::TearDown();
        NativeCallBack::ClearRoutes();
        LuckySpinComponent::random = nullptr;
    }

    static PlayerMan* Player() { return PlayerMan::Instance(); }
    static StoreMan* Store() { return StoreMan::Instance(); }

    // Runs whole frames until `seconds` of game time have passed.
    static void Wait(double seconds) { App::RunFrames(static_cast<int>(std::lround(seconds / Time::fixedDeltaTime))); }

    // The SDK's answers to a rewarded advert, as they come through "NativeCallBack".
    void AdvertReady(bool ready) { bridge->SetAnswer("isRewardVideoReady", ready ? 1 : 0); }
    void AdvertBegins() { bridge->SendCallback("onShowVideoAdBegin", ""); }
    void AdvertFinished(bool skipped) {
        bridge->SendCallback("onVideoAdFinished", skipped ? R"({"isSkipped":true})" : R"({"isSkipped":false})");
    }
    void AdvertEnds() { bridge->SendCallback("onShowVideoAdEnd", ""); }
    // A whole advert watched to the end (or skipped), up to its end notice.
    void PlayAdvert(bool skipped) {
        AdvertBegins();
        AdvertFinished(skipped);
        AdvertEnds();
    }

    // (event name, parameters JSON) of every analytics event sent so far.
    std::vector<std::pair<std::string, std::string>> Tracked() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& call : bridge->CallsOf("trackEvent"))
            out.emplace_back(std::get<std::string>(call.args.at(0)), std::get<std::string>(call.args.at(1)));
        return out;
    }
    // The parameters of the last event of this name, or "" when none was sent.
    std::string LastParams(const std::string& name) const {
        std::string found;
        for (const auto& [event, params] : Tracked())
            if (event == name) found = params;
        return found;
    }

    // The controller of the top dialog, when it is a T.
    template <class T>
    static T* TopDialog() {
        Node* top = DialogManager::Instance()->TopDialog();
        return top ? top->GetComponent<T>() : nullptr;
    }
    static std::string Label(const Ref<Text>& text) { return text ? text->text : "<none>"; }

    Node* canvas = nullptr;
    ScriptedBridge* bridge = nullptr;
    // How many times the effect was started since the fixture booted.
    static int Played(const std::string& key) { return AudioPlayer::Instance()->PlayedCount(key); }
};

// A random source that answers from a script and records what it was asked.
struct ScriptedRandom {
    std::deque<int> answers;
    std::vector<std::pair<int, int>> asked;

    Constant::RandomRange Source() {
        return [this](int lowest, int highest) {
            asked.emplace_back(lowest, highest);
            if (answers.empty()) return lowest;
            int v = answers.front();
            answers.pop_front();
            return v;
        };
    }
};
