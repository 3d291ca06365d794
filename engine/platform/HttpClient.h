#pragma once
// The one HTTP client: libcurl's multi interface, driven from the frame loop on the main thread.
//
//   HttpClient::Get().Send({.method = "POST", .url = url, .body = json, .timeoutSeconds = 20},
//                          [](const HttpResponse& r) { ... });   // sent now, answered by a later Poll()
//
// Nothing blocks: Send starts the transfer at once and Poll (once a frame) moves every transfer on
// and calls back those that ended, each exactly once. A refused request (bad scheme, plain http to a
// remote host) is answered the same way, by the next Poll. TLS peers are always verified.
// libcurl is loaded by the first request; without it every request fails, saying so.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;             // sent unchanged when not empty or when the method is POST
    double timeoutSeconds = 0;    // whole transfer; 0: as long as the connection lives
};

struct HttpResponse {
    bool ok = false;       // the transfer ended and the status is below 400
    long status = 0;       // 0 when no status came back
    std::string body;      // what the server sent (also with an error status)
    std::string error;     // why it failed, when !ok
};

struct HttpOptions {
    std::string caFile;                     // a CA added to the system store (a private server)
    bool allowPlainHttp = false;            // plain http beyond loopback
    size_t maxBodyBytes = 16 * 1024 * 1024; // a longer response body fails the request
    std::string curlLibrary;                // empty: the build's libcurl
};

struct CurlLibrary;

class HttpClient {
public:
    using Done = std::function<void(const HttpResponse&)>;

    static HttpClient& Get();
    ~HttpClient();

    void SetOptions(HttpOptions options) { options_ = std::move(options); }
    const HttpOptions& Options() const { return options_; }

    // Starts the transfer during the call; `done` (may be empty) comes from a later Poll.
    uint64_t Send(HttpRequest request, Done done);
    // Moves every transfer on without waiting and calls back those that ended.
    void Poll();
    size_t InFlight() const { return transfers_.size() + answered_.size(); }   // sent, not yet answered
    // Seconds until Poll should run again (infinity with nothing in flight).
    double SecondsUntilDue() const;
    // Aborts every transfer without calling back (engine shutdown, tests); the next request
    // loads the library the options name.
    void Reset();

    // application/x-www-form-urlencoded, in the map's key order.
    static std::string FormEncode(const std::map<std::string, std::string>& fields);
    static std::string UrlEncode(std::string_view text);
    static bool IsLoopbackHost(std::string_view host);

    struct Transfer;

private:
    HttpClient() = default;
    // Loads libcurl and makes the multi handle on first use; false with `error` without them.
    bool Ready(std::string& error);

    HttpOptions options_;
    const CurlLibrary* curl_ = nullptr;
    std::string loadError_;   // why libcurl could not be loaded (said once, until Reset)
    void* multi_ = nullptr;
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::pair<Done, HttpResponse>> answered_;   // ended or refused, called back by Poll
};
