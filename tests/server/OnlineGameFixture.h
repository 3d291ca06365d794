#pragma once
// The game headless against the real game server on loopback: the screens fixture (a canvas for
// the dialogs, the SDK's callback node) and a server on the test's own store, which a test can
// stop (every request then fails) and start again on a new port.
#include "engine/platform/HttpClient.h"
#include "engine/platform/Prefs.h"
#include "game/config/ConfigMan.h"
#include "game/frame/DialogManager.h"
#include "game/frame/HttpManager.h"
#include "game/player/PlayerMan.h"
#include "game/screens/NoticeComponent.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/server/ServerFixture.h"

#include <functional>
#include <memory>
#include <string>

class OnlineGameTest : public ScreensTest {
protected:
    static inline const std::string kNoNotice = "<no notice>";
    static inline const std::string kAppSecret = "app-secret";

    void SetUp() override {
        ScreensTest::SetUp();
        if (HasFatalFailure()) return;
        StartServer();
        Prefs::SetString("deviceId", "device-1");
        Prefs::SetString("country", "DE");
    }
    void TearDown() override {
        ScreensTest::TearDown();
        server.reset();
    }
    void StartServer() {
        GameServerOptions options;
        options.appSecret = kAppSecret;
        server = std::make_unique<RunningServer>(*data.store, options);
        ConfigMan::Instance()->serverConfig.release = {"http://127.0.0.1", std::to_string(server->port), kAppSecret};
    }
    // The server goes away: every request from now on fails.
    void StopServer() {
        HttpClient::Get().Reset();
        server.reset();
    }
    static PlayerInfo& Record() { return PlayerMan::Instance()->player; }
    static bool RunUntil(const std::function<bool()>& done) { return PumpUntil(done, [] { App::RunFrames(1); }); }
    // The text of the notice on top, or kNoNotice.
    static std::string NoticeText() {
        Node* top = DialogManager::Instance()->TopDialog();
        NoticeComponent* notice = top ? top->GetComponent<NoticeComponent>() : nullptr;
        return notice && notice->lbInfo ? notice->lbInfo->text : kNoNotice;
    }

    ServerData data;
    std::unique_ptr<RunningServer> server;
};
