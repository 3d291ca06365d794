#pragma once
// The one place the game opens HTTP connections: a text GET, a JSON POST, a form POST and a byte GET.
// Each runs as a routine on this manager (so it outlives scene changes): the request leaves during the
// call and the callback comes exactly once, in a later frame, on the main thread. A failure hands over
// the transport's error text, never the body; a failed byte GET hands over an empty array.
//
//   HttpManager::Instance()->DoPost(url, json, [](bool ok, const std::string& text) { ... });
#include "engine/core/Routine.h"
#include "engine/core/SceneSingleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct HttpRequest;
struct HttpResponse;

using TextCallback = std::function<void(bool success, const std::string& text)>;
using BytesCallback = std::function<void(bool success, const std::vector<uint8_t>& data)>;

class HttpManager : public SceneSingleton<HttpManager> {
public:
    void DoGet(const std::string& url, TextCallback action);
    void DoPost(const std::string& url, const std::string& bodyJsonString, TextCallback action);
    void DoPostO(const std::string& url, const std::map<std::string, std::string>& localPs, TextCallback action);
    void DoGetBytes(const std::string& url, BytesCallback action);

    // The same requests as routines that are not started yet.
    static Routine GetText(std::string url, TextCallback action);
    static Routine PostText(std::string url, std::string bodyJsonString, TextCallback action);
    static Routine PostText(std::string url, std::map<std::string, std::string> localPs, TextCallback action);
    static Routine GetBytes(std::string url, BytesCallback action);

    // The time-out of the JSON POST: the setting http_post_timeout_seconds, 20 s when unset.
    static double PostTimeoutSeconds();
    // Requests sent and not yet answered (replays wait for none).
    static size_t InFlight();

private:
    struct Pending;
    static Routine Start(HttpRequest request, std::function<void(const HttpResponse&)> deliver);
    static Routine Run(std::shared_ptr<Pending> pending);
};
