/*
 * Answers the game's HTTP requests by checking a JSON body, calling the Store and wrapping the
 * result in one reply shape. The constructor configures the HTTP library and registers the paths
 * through Routes(); after that the owner calls Bind, then Listen, which blocks until Stop. Inside
 * Routes(), route() does the parsing and reply writing for every path, and authRoute() wraps it
 * with the session and checksum tests. Handlers run on several pool threads at once and share the
 * Store, while the data for the log line travels in thread-local variables.
 */
#include "server/GameServer.h"

#include "engine/platform/Digest.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

#include <httplib.h>
#include <openssl/rand.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>

namespace {

// What a handler returns; route() turns it into the JSON reply. The trailing underscore is needed
// because errno is a macro in the C library.
struct Reply {
    int errno_ = ServerErrno_OK;
    std::string errmsg;
    Json data;   // null: no "data"
};

// The null data makes route() leave the "data" key out altogether instead of sending null.
Reply Fail(int code, std::string message) { return Reply{code, std::move(message), nullptr}; }
Reply Ok(Json data = nullptr, std::string message = "") { return Reply{ServerErrno_OK, std::move(message), std::move(data)}; }

// Reads the fields of a request body, keeping the first problem as the reply's message.
class Fields {
public:
    // Keeps a reference, so the body must outlive this object; in route() both live for the length
    // of one request.
    explicit Fields(const Json& body) : body_(body) {}
    // Both bounds are inclusive. A number written as 3.0 or "3" is refused, since JSON integers
    // are a type of their own here. On a range failure `out` already holds the refused value, so
    // callers must use it only after true.
    bool Int(const char* key, int64_t lowest, int64_t highest, int64_t& out) {
        auto it = body_.find(key);
        if (it == body_.end() || !it->is_number_integer()) return Problem(std::string("\"") + key + "\" must be a whole number");
        out = it->get<int64_t>();
        if (out < lowest || out > highest)
            return Problem(std::string("\"") + key + "\" must be between " + std::to_string(lowest) + " and " +
                           std::to_string(highest));
        return true;
    }
    // The limit counts bytes, not characters: a letter that takes two bytes in UTF-8 uses up two
    // of them. An empty string passes, and callers that need text test for it themselves.
    bool Text(const char* key, size_t maxBytes, std::string& out) {
        auto it = body_.find(key);
        if (it == body_.end() || !it->is_string()) return Problem(std::string("\"") + key + "\" must be a string");
        out = it->get<std::string>();
        if (out.size() > maxBytes)
            return Problem(std::string("\"") + key + "\" is longer than " + std::to_string(maxBytes) + " bytes");
        return true;
    }
    bool Flag(const char* key, bool& out) {
        auto it = body_.find(key);
        if (it == body_.end() || !it->is_boolean()) return Problem(std::string("\"") + key + "\" must be true or false");
        out = it->get<bool>();
        return true;
    }
    // The list's length is tested before anything is copied. Ids are appended, so `out` should
    // come in empty, and it may hold the first few when a later element is refused.
    bool Ids(const char* key, size_t maxCount, std::vector<int64_t>& out) {
        auto it = body_.find(key);
        if (it == body_.end() || !it->is_array() || it->size() > maxCount)
            return Problem(std::string("\"") + key + "\" must be a list of at most " + std::to_string(maxCount) + " ids");
        for (const Json& id : *it) {
            if (!id.is_number_integer()) return Problem(std::string("\"") + key + "\" must hold whole numbers");
            out.push_back(id.get<int64_t>());
        }
        return true;
    }
    // A country code: letters, digits, '_' and '-', at most 16; empty when `optional`.
    bool Country(const char* key, bool optional, std::string& out) {
        if (!Text(key, 16, out)) return false;
        if (out.empty() && !optional) return Problem(std::string("\"") + key + "\" must not be empty");
        // The cast matters: isalnum is undefined for the negative values a plain char can hold for
        // non-ASCII bytes.
        for (char c : out)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
                return Problem(std::string("\"") + key + "\" must be a country code");
        return true;
    }
    const std::string& Error() const { return error_; }

private:
    // Returns false so that a check can fail and record its reason in one statement. Later
    // problems do not replace the first.
    bool Problem(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    const Json& body_;
    std::string error_;
};

// Two lower-case digits per byte, high half first: 0xA7 becomes "a7", and 16 bytes give 32
// characters.
std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    RAND_bytes(raw.data(), static_cast<int>(raw.size()));
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : raw) out += {hex[b >> 4], hex[b & 15]};
    return out;
}

// Compares without stopping at the first difference, so timing tells nothing of a signature.
bool SameText(const std::string& a, const std::string& b) {
    // Different lengths end the comparison at once, which also refuses a missing checksum, read as
    // "". For equal lengths every differing bit is gathered in `diff`, which stays 0 only if all
    // bytes match. Hex digits must therefore match in case too.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// A level's content must read as the game's level storage record.
bool ValidLevelContent(const std::string& content, std::string& why) {
    // The content is JSON text carried inside a JSON string, so it is parsed a second time here.
    // The returns use the comma operator: `why` is assigned first and the expression's value is
    // false.
    Json level;
    if (!ParseJson(content, level, nullptr) || !level.is_object()) return why = "\"content\" is not a level", false;
    for (const char* key : {"width", "height"}) {
        auto it = level.find(key);
        if (it == level.end() || !it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > 100)
            return why = std::string("the level's \"") + key + "\" must be 1 to 100", false;
    }
    // Both lists must be present, though they may be empty. Each entry is an object whose fields
    // are all numbers; the field names are not checked, nor are other keys of the level.
    for (const char* key : {"bricks", "hints"}) {
        auto it = level.find(key);
        if (it == level.end() || !it->is_array() || it->size() > 10000)
            return why = std::string("the level's \"") + key + "\" must be a list", false;
        for (const Json& item : *it) {
            if (!item.is_object()) return why = std::string("the level's \"") + key + "\" must hold objects", false;
            for (const auto& [name, value] : item.items())
                if (!value.is_number()) return why = std::string("the level's \"") + key + "\" fields must be numbers", false;
        }
    }
    return true;
}

// Dislikes and the recommended mark stay on the server. "content" goes out as the stored string,
// not as a nested object.
Json LevelJson(const LevelRecord& l) {
    return Json{{"_id", l.id},           {"playerId", l.playerId},  {"playerName", l.playerName},
                {"content", l.content},  {"likeCount", l.likes},    {"challengeCount", l.plays},
                {"winCount", l.wins},    {"createdAt", l.createdAt}, {"deleted", l.deleted},
                {"approved", l.approved}};
}

// Starting from an explicit array makes an empty result go out as []; a default Json is null, and
// route() would drop "data".
Json LevelsJson(const std::vector<LevelRecord>& levels) {
    Json list = Json::array();
    for (const LevelRecord& l : levels) list.push_back(LevelJson(l));
    return list;
}

// `myStars` is apart from the row's stars because on the country board "s" is a country's total
// while "ms" is still the player's own count. The public list passes 0, as it knows no player.
Json RowJson(const BoardRow& r, int myStars) {
    return Json{{"id", r.playerId}, {"fi", r.socialId}, {"fn", r.socialName}, {"s", r.stars},
                {"r", r.rank},      {"ms", myStars},    {"c", r.country},     {"si", r.skinId}};
}

std::optional<LevelOrder> OrderOf(int64_t type) {
    switch (type) {
        case 1: return LevelOrder::Recommend;
        case 2: return LevelOrder::LikeSort;
        case 3: return LevelOrder::Newest;
        case 4: return LevelOrder::Relax;
        case 5: return LevelOrder::MostPlayed;
        case 6: return LevelOrder::MostHard;
        case 7: return LevelOrder::Random;
        default: return std::nullopt;   // 0, the player's own list, has a path of its own
    }
}

// One request is handled from start to log line on a single pool thread, so these carry its start
// time and result code to the logger. The pre-routing handler must reset them, since the thread
// goes on to serve other requests.
thread_local std::chrono::steady_clock::time_point t_requestStart;
thread_local int t_errno = 0;

}  // namespace

GameServer::GameServer(Store& store, GameServerOptions options)
    : store_(store), options_(std::move(options)), http_(std::make_unique<httplib::Server>()) {
    if (options_.appSecret.empty()) Log::Warning("mirelo-server: no application secret set (server_secret)");
    // Copied to a local so that the factory captures a plain number; the library calls it when it
    // starts listening and owns the pool it returns.
    const int threads = options_.threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http_->set_payload_max_length(options_.maxBodyBytes);
    // A reply goes out as headers then body: without this, Nagle's wait costs each request ~40 ms.
    http_->set_tcp_nodelay(true);
    // Each kept-alive connection holds a worker thread: an idle one lets go after 2 s, a busy one
    // keeps its connection for 100 requests instead of reconnecting every few.
    http_->set_keep_alive_timeout(2);
    http_->set_keep_alive_max_count(100);
    http_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        t_requestStart = std::chrono::steady_clock::now();
        t_errno = 0;
        // Unhandled tells the library to go on to the normal routes.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // One line per request: no body and no query, which carries the checksum.
    http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // Measured in whole microseconds and divided by 1000.0 for the log, so 1500 shows as
        // 1.500000ms.
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t_requestStart);
        Log::Info(req.method + " " + req.path + " " + std::to_string(res.status) + " errno=" + std::to_string(t_errno) +
                  " " + std::to_string(us.count() / 1000.0) + "ms from " + req.remote_addr);
    });
    // An exception from a handler still answers in the protocol's shape with HTTP 200. The 5 in
    // the literal is ServerErrno_Internal and must be kept equal to it by hand.
    http_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 200;
        t_errno = ServerErrno_Internal;
        res.set_content(R"({"errno":5,"errmsg":"server error"})", "application/json");
    });
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // A reply that already has a body is left alone; this only fills in the library's own bare
        // errors.
        if (!res.body.empty()) return;
        t_errno = ServerErrno_BadRequest;
        res.set_content(Json{{"errno", ServerErrno_BadRequest}, {"errmsg", res.status == 413 ? "body too large" : "unknown path"}}.dump(),
                        "application/json");
    });
    // The library refuses paths that climb out of the folder.
    if (!options_.staticDir.empty() && !http_->set_mount_point("/static", options_.staticDir)) {
        // The constructor carries on after this failure and only records it, so the owner has to
        // ask Ready() before serving.
        Log::Error("mirelo-server: cannot serve the folder " + options_.staticDir);
        ready_ = false;
    }
    Routes();
}

GameServer::~GameServer() = default;

int GameServer::Bind(const std::string& host, int port) {
    // The library listens with a backlog of 5, which drops connections of a burst of clients:
    // remember the socket and listen again with a longer queue.
    int listening = -1;
    // The library runs this callback as it creates the socket, inside the bind call below, which
    // is why a local can receive the descriptor. Setting a callback replaces the library's default
    // options, so SO_REUSEADDR is set here; it lets a restarted server bind while old connections
    // are still in TIME_WAIT.
    http_->set_socket_options([&listening](int fd) {
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = fd;
    });
    // The two library calls answer differently: the first returns the port it picked, the second
    // only success, which is turned into the requested port or -1.
    const int bound = port == 0 ? http_->bind_to_any_port(host.c_str()) : (http_->bind_to_port(host.c_str(), port) ? port : -1);
    // Calling listen again on a listening socket changes its queue length; the system may cap the
    // 1024 at its own limit.
    if (bound >= 0 && listening >= 0) ::listen(listening, 1024);
    return bound;
}

// Needs a successful Bind first, and holds the calling thread until Stop() is called from
// elsewhere.
bool GameServer::Listen() { return http_->listen_after_bind(); }

void GameServer::Stop() { http_->stop(); }

void GameServer::Routes() {
    using Handler = std::function<Reply(const httplib::Request&, const Json&, Fields&)>;
    using AuthHandler = std::function<Reply(const Json&, Fields&, const SessionRecord&)>;
    // route() itself acts only on Operator. Session is enforced by authRoute(), so a path that
    // needs a player must be registered through that and not by passing Session to route().
    enum class Access { Open, Session, Operator };

    auto route = [this](const char* path, Access access, Handler handler) {
        // The handler is copied into the library's callback, because everything local to Routes()
        // is gone by the time a request arrives.
        http_->Post(path, [this, access, handler](const httplib::Request& req, httplib::Response& res) {
            Reply reply;
            Json body;
            // Tested before the body is parsed, so a caller from another address gets the same
            // answer whatever it sends.
            if (access == Access::Operator && !options_.operators.count(req.remote_addr)) {
                reply = Fail(ServerErrno_Forbidden, "the moderation tools answer operator addresses only");
            } else if (!ParseJson(req.body, body, nullptr) || !body.is_object()) {
                reply = Fail(ServerErrno_BadRequest, "the body must be a JSON object");
            } else {
                Fields fields(body);
                reply = handler(req, body, fields);
                // A handler that returns BadRequest with no message means "a field failed": the
                // text comes from Fields. A request without "limit", for example, is told that
                // "limit" must be a whole number.
                if (reply.errno_ == ServerErrno_BadRequest && reply.errmsg.empty()) reply.errmsg = fields.Error();
            }
            t_errno = reply.errno_;
            Json out{{"errno", reply.errno_}, {"errmsg", reply.errmsg}};
            if (!reply.data.is_null()) out["data"] = std::move(reply.data);
            res.set_content(DumpJson(out), "application/json");
        });
    };
    // A session path: the token names the session and the checksum signs the exact body with its secret.
    auto authRoute = [this, route](const char* path, AuthHandler handler) {
        route(path, Access::Session, [this, handler](const httplib::Request& req, const Json& body, Fields& fields) {
            std::string token;
            // The steps depend on each other: the token finds the session, the session's secret
            // checks the checksum, and only then does the handler see the request.
            if (!fields.Text("token", 128, token)) return Fail(ServerErrno_BadRequest, "");
            std::optional<SessionRecord> session = token.empty() ? std::nullopt : store_.FindSession(token);
            if (!session) return Fail(ServerErrno_Unauthorised, "unknown session: log in again");
            // The checksum comes in the query string, since it could not be part of the body it
            // signs. It is taken over the raw body followed by the secret; a body parsed and
            // written out again could differ in spacing or key order and give another digest.
            if (!SameText(req.get_param_value("checksum"), Digest::Sha1Hex(req.body + session->secret)))
                return Fail(ServerErrno_Unauthorised, "wrong checksum");
            return handler(body, fields, *session);
        });
    };
    // The shared "a field failed" reply, captured by copy in the handlers; its empty message is
    // filled in by route().
    const Reply bad = Fail(ServerErrno_BadRequest, "");

    route("/session/login", Access::Open, [this, bad](const httplib::Request&, const Json&, Fields& f) {
        std::string facebookToken, deviceId, checksum, country;
        int64_t platform = 0, skinId = 0;
        // Evaluation stops at the first failing field, and `bad` then reports that one.
        if (!f.Text("facebookToken", 4096, facebookToken) || !f.Text("deviceId", 128, deviceId) ||
            !f.Int("platform", 0, 100, platform) || !f.Text("checksum", 64, checksum) || !f.Country("country", true, country) ||
            !f.Int("skinId", 0, 1000000, skinId))
            return bad;
        if (deviceId.empty()) return Fail(ServerErrno_BadRequest, "\"deviceId\" must not be empty");
        // No session secret exists yet, so this digest is made from the device id followed by the
        // application secret.
        if (!SameText(checksum, Digest::Sha1Hex(deviceId + options_.appSecret)))
            return Fail(ServerErrno_Unauthorised, "wrong checksum");
        // The social token itself is never kept: its digest is the account's key.
        const std::string socialKey = facebookToken.empty() ? "" : Digest::Sha1Hex("social:" + facebookToken);
        const int64_t playerId = store_.LoginPlayer(deviceId, socialKey, country, static_cast<int>(skinId));
        // Two independent values: the token is sent back in later bodies to name the session,
        // while the secret only goes into the checksums.
        const std::string token = RandomHex(16), secret = RandomHex(16);
        store_.AddSession(token, secret, playerId);
        return Ok(Json{{"playerId", playerId}, {"token", token}, {"secret", secret}});
    });

    // Reports failure in two ways. If a field is wrong, `why` stays empty and route() supplies the
    // message; if the content is not a valid level, `why` holds the reason.
    auto readLevel = [](Fields& f, std::string& content, std::string& playerName, std::string& why) {
        if (!f.Text("content", 64 * 1024, content) || !f.Text("playerName", 64, playerName)) return false;
        return ValidLevelContent(content, why);
    };
    authRoute("/level_auth/upload", [this, bad, readLevel](const Json&, Fields& f, const SessionRecord& s) {
        std::string content, name, why;
        if (!readLevel(f, content, name, why)) return Fail(ServerErrno_BadRequest, why);
        const int64_t id = store_.AddLevel(s.playerId, name, content);
        // The new id appears only in the message; the reply has no "data".
        return Ok(nullptr, "level " + std::to_string(id) + " waits for approval");
    });
    authRoute("/level_auth/edit", [this, bad, readLevel](const Json&, Fields& f, const SessionRecord& s) {
        std::string content, name, why;
        int64_t id = 0;
        if (!f.Int("id", 1, INT32_MAX, id)) return bad;
        if (!readLevel(f, content, name, why)) return Fail(ServerErrno_BadRequest, why);
        // Existence is tested before ownership, so a deleted level answers "no such level" even to
        // its author.
        std::optional<LevelRecord> level = store_.GetLevel(id);
        if (!level || level->deleted) return Fail(ServerErrno_NotFound, "no such level");
        if (level->playerId != s.playerId) return Fail(ServerErrno_Forbidden, "only its author edits a level");
        // The store clears the approval along with the edit, so changed content goes back to the
        // review queue.
        store_.EditLevel(id, name, content);
        return Ok(nullptr, "level " + std::to_string(id) + " waits for approval");
    });
    authRoute("/level_auth/delete", [this, bad](const Json&, Fields& f, const SessionRecord& s) {
        int64_t id = 0;
        if (!f.Int("levelId", 1, INT32_MAX, id)) return bad;
        std::optional<LevelRecord> level = store_.GetLevel(id);
        if (!level || level->deleted) return Fail(ServerErrno_NotFound, "no such level");
        if (level->playerId != s.playerId) return Fail(ServerErrno_Forbidden, "only its author deletes a level");
        // The row is only marked; deleting the same level again gives "no such level".
        store_.SetDeleted(id);
        return Ok(nullptr, "deleted");
    });
    // Needs no field besides the token. The author also sees levels still waiting for approval,
    // newest first, up to 100.
    authRoute("/level_auth/my_list", [this](const Json&, Fields&, const SessionRecord& s) {
        return Ok(LevelsJson(store_.LevelsOf(s.playerId, 100)));
    });

    route("/level/list", Access::Open, [this, bad](const httplib::Request&, const Json&, Fields& f) {
        int64_t limit = 0, type = 0;
        std::vector<int64_t> excludes;
        // 0 passes the range check on purpose: OrderOf has no order for it, and the caller gets
        // the more helpful message below.
        if (!f.Int("limit", 1, 100, limit) || !f.Int("type", 0, 7, type) || !f.Ids("excludes", 10000, excludes)) return bad;
        std::optional<LevelOrder> order = OrderOf(type);
        if (!order) return Fail(ServerErrno_BadRequest, "a player's own levels come from /level_auth/my_list");
        return Ok(LevelsJson(store_.ListLevels(*order, static_cast<int>(limit), excludes)));
    });
    route("/level/review_list", Access::Open, [this](const httplib::Request&, const Json&, Fields&) {
        return Ok(LevelsJson(store_.ReviewQueue(100)));
    });
    route("/level/feedback", Access::Open, [this, bad](const httplib::Request&, const Json&, Fields& f) {
        int64_t id = 0;
        bool like = false;
        if (!f.Flag("like", like) || !f.Int("levelId", 1, INT32_MAX, id)) return bad;
        // One path serves both votes: "like" false adds a dislike. Count is false for an unknown
        // or deleted level.
        return store_.Count(id, like ? LevelCounter::Like : LevelCounter::Dislike) ? Ok() : Fail(ServerErrno_NotFound, "no such level");
    });
    // Builds a handler for one counter, so that the play and win paths share their checks.
    auto counter = [this, bad](LevelCounter which) {
        return [this, bad, which](const httplib::Request&, const Json&, Fields& f) {
            int64_t id = 0;
            if (!f.Int("levelId", 1, INT32_MAX, id)) return bad;
            return store_.Count(id, which) ? Ok() : Fail(ServerErrno_NotFound, "no such level");
        };
    };
    route("/level/challenge_count", Access::Open, counter(LevelCounter::Play));
    route("/level/win_count", Access::Open, counter(LevelCounter::Win));

    route("/tools/review", Access::Operator, [this, bad](const httplib::Request&, const Json&, Fields& f) {
        int64_t id = 0;
        bool approved = false, deleted = false;
        if (!f.Int("levelId", 1, INT32_MAX, id) || !f.Flag("approved", approved) || !f.Flag("deleted", deleted)) return bad;
        // Both flags are written as given, so "deleted": false also brings back a removed level.
        // In the message, removal takes precedence over approval.
        if (!store_.SetReview(id, approved, deleted)) return Fail(ServerErrno_NotFound, "no such level");
        return Ok(nullptr, deleted ? "removed" : approved ? "approved" : "waiting");
    });
    route("/tools/recommend", Access::Operator, [this, bad](const httplib::Request&, const Json&, Fields& f) {
        int64_t id = 0;
        if (!f.Int("levelId", 1, INT32_MAX, id)) return bad;
        // Adds a mark without clearing those of other levels. The recommended list still shows
        // only levels that are approved and not deleted.
        return store_.SetRecommended(id, true) ? Ok(nullptr, "recommended") : Fail(ServerErrno_NotFound, "no such level");
    });
    route("/tools/cancel_recommend", Access::Operator, [this](const httplib::Request&, const Json&, Fields&) {
        return Ok(nullptr, std::to_string(store_.ClearRecommended()) + " levels no longer recommended");
    });
    route("/tools/fix_win_rate", Access::Operator, [this](const httplib::Request&, const Json&, Fields&) {
        return Ok(nullptr, std::to_string(store_.FixWinRates()) + " win rates fixed");
    });
    route("/tools/fix_like_rate", Access::Operator, [this](const httplib::Request&, const Json&, Fields&) {
        return Ok(nullptr, std::to_string(store_.FixLikeRates()) + " like rates fixed");
    });

    authRoute("/leaderboard_auth/update", [this, bad](const Json&, Fields& f, const SessionRecord& s) {
        int64_t stars = 0;
        std::string country;
        if (!f.Int("starCount", 0, 1000000, stars) || !f.Country("country", false, country)) return bad;
        // Replies with the count the store returns, which is 0 if the player's row is missing.
        return Ok(Json{{"starCount", store_.SetStars(s.playerId, static_cast<int>(stars), country)}});
    });
    route("/leaderboard/list", Access::Open, [this, bad](const httplib::Request&, const Json&, Fields& f) {
        int64_t type = 0, count = 0;
        bool limit = false;
        std::string country;
        if (!f.Int("type", 0, 2, type) || !f.Int("count", 0, 1000000, count) || !f.Country("country", true, country) ||
            !f.Flag("limit", limit))
            return bad;
        // The cast relies on the 0 to 2 check above. The country may be empty for the other
        // boards, so the one that needs it tests for it here.
        const LeaderboardKind board = static_cast<LeaderboardKind>(type);
        if (board == LeaderboardKind::InnerCountry && country.empty()) return Fail(ServerErrno_BadRequest, "\"country\" must not be empty");
        // "limit" asks for at most "count" rows; otherwise, and never beyond, a page of 100.
        const int rows = limit ? static_cast<int>(std::clamp<int64_t>(count, 1, 100)) : 100;
        // With "limit" true, a count of 20 gives 20 rows, 0 gives 1 and 250 gives 100; with it
        // false the count is ignored and up to 100 rows come back.
        Json list = Json::array();
        for (const BoardRow& r : store_.Leaderboard(board, country, rows)) list.push_back(RowJson(r, 0));
        return Ok(std::move(list));
    });
    authRoute("/leaderboard_auth/me", [this, bad](const Json&, Fields& f, const SessionRecord& s) {
        int64_t type = 0;
        if (!f.Int("type", 0, 2, type)) return bad;
        std::optional<PlayerRecord> me = store_.GetPlayer(s.playerId);
        std::optional<BoardRow> row = store_.RowOf(static_cast<LeaderboardKind>(type), s.playerId);
        if (!me || !row) return Fail(ServerErrno_NotFound, "no such player");
        // The row's stars are the country's total on the country board, so the player's own count
        // is passed separately.
        return Ok(RowJson(*row, me->stars));
    });
}
