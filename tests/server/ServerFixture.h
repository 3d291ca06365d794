#pragma once
// A real game server in this process: the SQLite store in a temporary folder and the protocol on
// 127.0.0.1 and an ephemeral port, served on its own thread until the fixture ends.
#include "engine/platform/Digest.h"
#include "engine/platform/Json.h"
#include "server/GameServer.h"
#include "tests/engine/platform/TempFolder.h"

#include <httplib.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

class RunningServer {
public:
    explicit RunningServer(Store& store, GameServerOptions options = {}) : server_(store, std::move(options)) {
        port = server_.Bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_.Listen(); });
        // Ready once it answers.
        httplib::Client probe("127.0.0.1", port);
        for (int i = 0; i < 2000 && !probe.Get("/"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RunningServer() {
        server_.Stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    int port = 0;

private:
    GameServer server_;
    std::thread thread_;
};

// A raw client of the protocol: posts text as it is and reads the reply as JSON.
struct RawClient {
    explicit RawClient(int port) : http("127.0.0.1", port) {}
    // The reply object; {"http": status} when it is not JSON.
    Json Post(const std::string& path, const std::string& body) {
        auto res = http.Post(path.c_str(), body, "application/json;charset=UTF-8");
        Json reply;
        if (!res) return Json{{"http", 0}};
        if (!ParseJson(res->body, reply, nullptr) || !reply.is_object()) return Json{{"http", res->status}};
        reply["http"] = res->status;
        return reply;
    }
    // Signs the body with the session secret, as the game does.
    Json PostSigned(const std::string& path, const std::string& body, const std::string& secret) {
        return Post(path + "?checksum=" + Digest::Sha1Hex(body + secret), body);
    }
    // Logs a device in; returns {token, secret, playerId}.
    Json Login(const std::string& deviceId, const std::string& appSecret, const std::string& country = "DE",
               const std::string& socialToken = "") {
        Json body{{"facebookToken", socialToken}, {"deviceId", deviceId},  {"platform", 3},
                  {"checksum", Digest::Sha1Hex(deviceId + appSecret)},     {"country", country}, {"skinId", 1}};
        return Post("/session/login", body.dump())["data"];
    }
    httplib::Client http;
};

struct ServerData {
    ServerData() {
        std::string error;
        store = OpenSqliteStore(dir.path, error);
    }
    // A player with stars, as its own device left them; `socialName` is the name the server keeps
    // for a bound account (set in the store's file: no request sets it).
    int64_t AddBoardPlayer(const std::string& device, const std::string& country, int skin, int stars,
                           const std::string& socialName = "") {
        const int64_t id = store->LoginPlayer(device, "", country, skin);
        store->SetStars(id, stars, country);
        if (!socialName.empty()) {
            sqlite3* db = nullptr;
            sqlite3_stmt* update = nullptr;
            if (sqlite3_open((dir.path + "/mirelo-server.db").c_str(), &db) == SQLITE_OK &&
                sqlite3_prepare_v2(db, "UPDATE players SET social_name = ? WHERE id = ?", -1, &update, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(update, 1, socialName.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(update, 2, id);
                sqlite3_step(update);
            }
            sqlite3_finalize(update);
            sqlite3_close(db);
        }
        return id;
    }
    TempFolder dir;
    std::unique_ptr<Store> store;
};
