#pragma once
// The real game, headless, for the screens: a scene with a "Canvas" for the dialogs, the data
// layer started (tables, a fresh player record, the store listening to adverts), the SDK's
// callback node. Tests put fakes (tests/game/SeamFakes.h) behind the seams of the success chain
// to record the screens it opens.
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "game/frame/DialogManager.h"
#include "game/boot/LogicMan.h"
#include "game/gameplay/GameMan.h"
#include "game/player/PlayerMan.h"
#include "tests/game/SeamFakes.h"
#include "game/bridge/NativeCallBack.h"
#include "tests/game/TestGame.h"

#include <cmath>
#include <string>

class ScreensTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        if (HasFatalFailure()) return;
        NewScene("Test");
        ASSERT_NE(NativeCallBack::CreateNode(), nullptr);
        ASSERT_TRUE(LogicMan::Instance()->StartGame());
    }
    void TearDown() override {
        DeviceInfo::ClearOverrides();
        TestGame::TearDown();
    }

    // An empty active scene with a "Canvas" (what a scene load gives the dialogs).
    static Node* NewScene(const std::string& name) {
        SceneManager::CreateEmptyScene(name);
        Node* canvas = Node::Create("Canvas");
        canvas->layer = Layers::UI;
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        return canvas;
    }

    static PlayerMan* Player() { return PlayerMan::Instance(); }
    static GameMan* Game() { return GameMan::Instance(); }
    static bool HasDialog() { return DialogManager::Instance()->HasDialog(); }
    template <class T>
    static T* TopDialog() {
        Node* top = DialogManager::Instance()->TopDialog();
        return top ? top->GetComponent<T>() : nullptr;
    }
    static std::string Label(const Ref<Text>& text) { return text ? text->text : "<none>"; }
    static bool Shown(const Ref<Node>& node) { return node && node->ActiveSelf(); }
    // A label cut short drops the lines below its rectangle: the lines drawn against all of them.
    static bool ShowsEveryLine(const Ref<Text>& text) {
        if (!text) return false;
        const int shown = text->LineCount();
        const VerticalWrapMode mode = text->verticalOverflow;
        text->verticalOverflow = VerticalWrapMode::Overflow;
        const int all = text->LineCount();
        text->verticalOverflow = mode;
        return shown == all;
    }
    // Whole 1/60 s frames until `seconds` of game time have passed.
    static void Wait(double seconds) { App::RunFrames(static_cast<int>(std::lround(seconds / Time::fixedDeltaTime))); }

    // The SDK's answers to a rewarded advert, as they come through "NativeCallBack".
    void AdvertReady(bool ready) { Bridge()->SetAnswer("isRewardVideoReady", ready ? 1 : 0); }
    void PlayAdvert(bool skipped) {
        Bridge()->SendCallback("onShowVideoAdBegin", "");
        Bridge()->SendCallback("onVideoAdFinished", skipped ? R"({"isSkipped":true})" : R"({"isSkipped":false})");
        Bridge()->SendCallback("onShowVideoAdEnd", "");
    }
};
