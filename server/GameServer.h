#pragma once
// The game server's protocol over HTTP: log-in, player levels, counters, likes, moderation and the
// star leaderboards. Every reply is {"errno": N, "errmsg": "...", "data": ...} with HTTP 200; only an
// unknown path (404) or an oversized body (413) answer otherwise.
//
//   GameServer server(*store, options);
//   int port = server.Bind("127.0.0.1", 0);   // 0: an ephemeral port
//   server.Listen();                           // until Stop()
#include "server/Store.h"

#include <memory>
#include <set>
#include <string>

namespace httplib {
class Server;
}

struct GameServerOptions {
    std::string appSecret;                               // signs the log-in checksum
    std::set<std::string> operators{"127.0.0.1", "::1"}; // addresses the moderation tools accept
    size_t maxBodyBytes = 256 * 1024;
    int threads = 32;   // a kept-alive connection holds its thread while it lives
    // A folder served as files under /static/ (the promotion list and its pictures); none when empty.
    std::string staticDir;
};

// "errno" codes of the replies.
enum ServerErrno : int {
    ServerErrno_OK = 0,
    ServerErrno_BadRequest = 1,   // not JSON, a missing or wrong-typed field, a value out of range
    ServerErrno_Unauthorised = 2, // unknown token, wrong or missing checksum
    ServerErrno_NotFound = 3,     // no such level
    ServerErrno_Forbidden = 4,    // not the author; moderation from a non-operator address
    ServerErrno_Internal = 5,
};

class GameServer {
public:
    GameServer(Store& store, GameServerOptions options);
    ~GameServer();
    // False when the static folder is set but cannot be served.
    bool Ready() const { return ready_; }
    // Returns the port, or -1 when it cannot bind.
    int Bind(const std::string& host, int port);
    bool Listen();
    void Stop();

private:
    void Routes();
    Store& store_;
    GameServerOptions options_;
    std::unique_ptr<httplib::Server> http_;
    bool ready_ = true;
};
