/*
 * Runs each HTTP request as a coroutine that sends it, sleeps until the client has stored an
 * answer, then passes that answer to the caller's callback. The Do... methods start the routine on
 * this manager, while the static methods only build it, so nothing is sent until someone starts
 * what they return. They all go through Start, which packs the request and callback into one
 * shared Pending for Run.
 */
#include "game/frame/HttpManager.h"

#include "engine/platform/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

#include <cstdlib>
#include <memory>
#include <optional>

namespace {
constexpr const char* kJsonType = "application/json;charset=UTF-8";
}

// The whole text must be a positive number: "12.5" gives 12.5, while "", "5s", "0" and "-3" all
// fall back to 20.
double HttpManager::PostTimeoutSeconds() {
    const std::string text = Settings::Get("http_post_timeout_seconds");
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == 0 && seconds > 0 ? seconds : 20.0;
}

size_t HttpManager::InFlight() { return HttpClient::Get().InFlight(); }

// Owned jointly by the routine and the client's callback, so an answer that arrives after the
// routine is gone still has somewhere to land. An empty answer means the request is still open.
struct HttpManager::Pending {
    HttpRequest request;
    std::function<void(const HttpResponse&)> deliver;
    std::optional<HttpResponse> answer;
};

Routine HttpManager::Run(std::shared_ptr<Pending> pending) {
    // Sent in the routine's first step; the client answers from the frame loop's poll and the routine
    // hands the answer over after Update. (One pointer as the only parameter: class-type coroutine
    // parameters built from temporaries are not safe with every compiler.)
    HttpClient::Get().Send(std::move(pending->request), [pending](const HttpResponse& r) { pending->answer = r; });
    WaitUntil answered([pending] { return pending->answer.has_value(); });
    co_await answered;
    // The response stays inside pending, which the coroutine keeps alive until the callback
    // returns.
    pending->deliver(*pending->answer);
}

Routine HttpManager::Start(HttpRequest request, std::function<void(const HttpResponse&)> deliver) {
    auto pending = std::make_shared<Pending>();
    pending->request = std::move(request);
    pending->deliver = std::move(deliver);
    return Run(std::move(pending));
}

namespace {

// An empty callback is allowed: the request still runs and its result is dropped.
std::function<void(const HttpResponse&)> DeliverText(TextCallback action) {
    return [action = std::move(action)](const HttpResponse& r) {
        if (action) action(r.ok, r.ok ? r.body : r.error);
    };
}

}  // namespace

Routine HttpManager::GetText(std::string url, TextCallback action) {
    return Start({.method = "GET", .url = std::move(url), .headers = {{"Content-Type", kJsonType}}},
               DeliverText(std::move(action)));
}

Routine HttpManager::PostText(std::string url, std::string bodyJsonString, TextCallback action) {
    // The logger masks tokens, secrets and checksums in this line.
    Log::Debug("Post Url:" + url + ",json:" + bodyJsonString);
    // Only this request sets timeoutSeconds; the GETs and the form POST keep HttpRequest's
    // default.
    return Start({.method = "POST",
                .url = std::move(url),
                .headers = {{"Content-Type", kJsonType}},
                .body = std::move(bodyJsonString),
                .timeoutSeconds = PostTimeoutSeconds()},
               DeliverText(std::move(action)));
}

Routine HttpManager::PostText(std::string url, std::map<std::string, std::string> localPs, TextCallback action) {
    return Start({.method = "POST",
                .url = std::move(url),
                .headers = {{"Content-type", "application/x-www-form-urlencoded"}},
                .body = HttpClient::FormEncode(localPs)},
               DeliverText(std::move(action)));
}

Routine HttpManager::GetBytes(std::string url, BytesCallback action) {
    // The body is a string, so its characters are copied into a byte vector that lives only during
    // the callback; a listener that needs the data later must copy it.
    return Start({.method = "GET", .url = std::move(url)}, [action = std::move(action)](const HttpResponse& r) {
        if (!action) return;
        if (r.ok)
            action(true, std::vector<uint8_t>(r.body.begin(), r.body.end()));
        else
            action(false, {});
    });
}

void HttpManager::DoGet(const std::string& url, TextCallback action) { StartRoutine(GetText(url, std::move(action))); }

void HttpManager::DoPost(const std::string& url, const std::string& bodyJsonString, TextCallback action) {
    StartRoutine(PostText(url, bodyJsonString, std::move(action)));
}

void HttpManager::DoPostO(const std::string& url, const std::map<std::string, std::string>& localPs,
                          TextCallback action) {
    StartRoutine(PostText(url, localPs, std::move(action)));
}

void HttpManager::DoGetBytes(const std::string& url, BytesCallback action) {
    StartRoutine(GetBytes(url, std::move(action)));
}
