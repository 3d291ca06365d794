#pragma once
// The real game server on loopback holding levels that other players shared, and the game pointed
// at it: for the challenge lobby and the player's own levels, headless and in a window.
#include "engine/platform/HttpClient.h"
#include "game/config/ConfigMan.h"
#include "tests/server/ServerFixture.h"

#include <memory>
#include <string>

// A tap high up, a straight pipe in the middle and a bathtub low down on column 17; won by joining
// tap to pipe and pipe to tub (kWinSmallLevel).
inline const std::string kSmallLevel =
    R"({"width":36,"height":64,"bricks":[{"x":17,"y":50,"id":1,"r":0,"g":0},{"x":17,"y":32,"id":2,"r":0,"g":0},)"
    R"({"x":17,"y":12,"id":5,"r":0,"g":0}],"hints":[]})";
inline const std::string kWinSmallLevel = R"({"drag": [[0.05, 3.25], [-0.82, 0.1]], "step": 0.1})" "\n"
                                          R"({"drag": [[0.62, 0.1], [0.52, -4.08]], "step": 0.1})" "\n";

struct SharedLevels {
    static constexpr const char* kAppSecret = "app-secret";

    // The server (again: on a new port, with the same store), the game pointed at it. Once the
    // game is booted.
    void Start() {
        GameServerOptions options;
        options.appSecret = kAppSecret;
        server = std::make_unique<RunningServer>(*data.store, options);
        ConfigMan::Instance()->serverConfig.release = {"http://127.0.0.1", std::to_string(server->port), kAppSecret};
    }
    // The server goes away: every request from now on fails.
    void Stop() {
        HttpClient::Get().Reset();
        server.reset();
    }
    // An approved level of `author` (a player of their own device) with these counts; its id.
    int64_t Publish(const std::string& author, int plays = 0, int wins = 0, int likes = 0,
                    const std::string& content = kSmallLevel) {
        const int64_t player = data.store->LoginPlayer("device-of-" + author, "", "FR", 1);
        const int64_t id = data.store->AddLevel(player, author, content);
        data.store->SetReview(id, true, false);
        for (int i = 0; i < plays; ++i) data.store->Count(id, LevelCounter::Play);
        for (int i = 0; i < wins; ++i) data.store->Count(id, LevelCounter::Win);
        for (int i = 0; i < likes; ++i) data.store->Count(id, LevelCounter::Like);
        return id;
    }

    ServerData data;
    std::unique_ptr<RunningServer> server;
};
