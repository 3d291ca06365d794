/*
 * Drives the shared HttpClient against a server on this machine and checks outcomes, the bytes
 * sent, limits, allowed schemes, TLS and the loading of libcurl. A request is handed to Send with
 * a callback, and the answer arrives during a later Poll; Fetch wraps the two into one blocking
 * call. The client is a single instance whose options persist, so tests that change them depend on
 * a clean-up that resets the client and restores the defaults.
 */
#include "engine/platform/HttpClient.h"

#include "engine/platform/Log.h"

#include "tests/engine/platform/LoopbackServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

using ::testing::HasSubstr;

namespace {

// Ends in a slash so that file names can be appended directly.
const std::string kTls = std::string(MIRELO_TEST_DATA_DIR) + "/tls/";

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = server.Routes();
        r.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("héllo", "text/plain"); });
        r.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"errno":404})", "application/json");
        });
        r.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        // Five times the limit of 1000 bytes that the failure test sets.
        r.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        r.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the NUL in the middle would otherwise end the string
            // after four bytes.
            res.set_content(std::string("\x89PNG\0\x01\xff", 7), "image/png");
        });
        // Holds the answer back, so that the client's own timeout has to end the request.
        r.Get("/hang", [this](const httplib::Request&, httplib::Response&) { server.HoldUntilReleased(); });
        r.Get("/to-https", [this](const httplib::Request&, httplib::Response& res) {
            // The address is built when the request comes in, because the port comes from Start,
            // which runs after the routes are registered.
            res.set_redirect(server.Url("/text", "https"));
        });
        r.Get("/to-text", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        // Answers with method, Content-Type, X-Test and body joined by bars. A header that was not
        // sent leaves its field empty, as in "GET||2|".
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Test") +
                                "|" + req.body,
                            "text/plain");
        };
        r.Get("/echo", echo);
        r.Post("/echo", echo);
        server.Start();
    }
    void TearDown() override {
        // The client outlives the fixture, so a body limit or library name set by one test would
        // otherwise reach the next.
        client().Reset();
        client().SetOptions({});
        server.Stop();
    }
    static HttpClient& client() { return HttpClient::Get(); }

    // Sends and polls (as the frame loop would) until the one answer came; fails after 10 s.
    HttpResponse Fetch(HttpRequest request) {
        std::optional<HttpResponse> answer;
        int calls = 0;
        client().Send(std::move(request), [&](const HttpResponse& r) {
            answer = r;
            ++calls;
        });
        // Send must return before the callback runs, also for a URL that is refused outright.
        // Callers can then rely on answers coming from Poll.
        EXPECT_FALSE(answer) << "answered during Send";
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!answer && std::chrono::steady_clock::now() < until) {
            client().Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A few more polls give a wrongly repeated callback the chance to show up in the count.
        for (int i = 0; i < 3; ++i) client().Poll();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(client().InFlight(), 0u);
        // With no answer in time this is a default response, so the caller's checks fail instead
        // of reading an empty optional.
        return answer.value_or(HttpResponse{});
    }

    LoopbackServer server;
};

TEST_F(HttpClientTest, StatusDecidesTheOutcomeAndAFailureCarriesTheTransportsText) {
    struct Case {
        std::string path;
        bool ok;
        long status;
        std::string body;
        std::string error;
    };
    // Any 200 is a success, even with an empty body, while 404 and 500 are failures that still
    // carry their status and any body. A redirect within the same scheme is followed, so /to-text
    // reports the final 200.
    for (const Case& c : {Case{"/text", true, 200, "héllo", ""}, Case{"/empty", true, 200, "", ""},
                          Case{"/missing", false, 404, R"({"errno":404})", "HTTP error 404"},
                          Case{"/broken", false, 500, "", "HTTP error 500"},
                          Case{"/to-text", true, 200, "héllo", ""},
                          Case{"/bytes", true, 200, std::string("\x89PNG\0\x01\xff", 7), ""}}) {
        HttpResponse r = Fetch({.url = server.Url(c.path)});
        EXPECT_EQ(r.ok, c.ok) << c.path;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.body, c.body) << c.path;
        EXPECT_EQ(r.error, c.error) << c.path;
    }
}

TEST_F(HttpClientTest, SendsMethodHeadersAndTheRawBodyUnchanged) {
    // The uneven spacing and the accented letter would change if the client parsed and rewrote the
    // JSON or re-encoded it.
    const std::string json = R"({"token":"","v":0, "name":"é"})";
    HttpResponse post = Fetch({.method = "POST",
                               .url = server.Url("/echo"),
                               .headers = {{"Content-Type", "application/json;charset=UTF-8"}, {"X-Test", "1"}},
                               .body = json});
    EXPECT_EQ(post.body, "POST|application/json;charset=UTF-8|1|" + json);
    HttpResponse get = Fetch({.url = server.Url("/echo"), .headers = {{"X-Test", "2"}}});
    EXPECT_EQ(get.body, "GET||2|");
    // An empty POST body is still a POST.
    EXPECT_EQ(Fetch({.method = "POST", .url = server.Url("/echo")}).body, "POST|application/x-www-form-urlencoded||");
}

TEST(HttpFormTest, EncodesFieldsInKeyOrder) {
    // The fields are given out of order, and "a b" comes out before "content". A space becomes a
    // plus, the tilde stays, and é becomes its two UTF-8 bytes, %C3%A9.
    EXPECT_EQ(HttpClient::FormEncode({{"content", R"([{"id":1}] a&b=é)"}, {"a b", "~x"}}),
              "a+b=~x&content=%5B%7B%22id%22%3A1%7D%5D+a%26b%3D%C3%A9");
    EXPECT_EQ(HttpClient::FormEncode({}), "");
}

TEST_F(HttpClientTest, FailuresArriveOnceAsErrors) {
    // A port nobody listens on.
    LoopbackServer closed;
    // Starting and stopping a server yields a port number that was free a moment ago and now has
    // no listener.
    const int port = closed.Start();
    closed.Stop();
    HttpResponse refused = Fetch({.url = "http://127.0.0.1:" + std::to_string(port) + "/text"});
    EXPECT_FALSE(refused.ok);
    // The first letter is left out so that the check accepts both "Connect" and "connect".
    EXPECT_THAT(refused.error, HasSubstr("onnect"));

    auto start = std::chrono::steady_clock::now();
    HttpResponse late = Fetch({.url = server.Url("/hang"), .timeoutSeconds = 0.3});
    EXPECT_FALSE(late.ok);
    EXPECT_THAT(late.error, HasSubstr("timed out"));
    // The bound is far above the 0.3 s asked for, to allow for slow machines, yet below the 10 s
    // after which Fetch gives up.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    client().SetOptions({.maxBodyBytes = 1000});
    HttpResponse big = Fetch({.url = server.Url("/big")});
    EXPECT_FALSE(big.ok);
    EXPECT_EQ(big.error, "response body larger than 1000 bytes");
    // Part of the body may be kept, but not more than the limit.
    EXPECT_LE(big.body.size(), 1000u);
}

TEST_F(HttpClientTest, RefusesOtherSchemesAndPlainHttpBeyondLoopback) {
    struct Case {
        std::string url;
        std::string error;
    };
    for (const Case& c : {Case{server.Url("/to-https"), "Protocol"},  // a redirect may not change the scheme
                          Case{"ftp://127.0.0.1/x", "unsupported scheme ftp"},
                          Case{"file:///etc/passwd", "unsupported scheme file"},
                          Case{"http://example.test/x", "plain http is allowed only to loopback"},
                          Case{"not a url", "malformed URL"}}) {
        HttpResponse r = Fetch({.url = c.url});
        EXPECT_FALSE(r.ok) << c.url;
        EXPECT_THAT(r.error, HasSubstr(c.error)) << c.url;
    }
    EXPECT_TRUE(HttpClient::IsLoopbackHost("127.0.0.1"));
    EXPECT_TRUE(HttpClient::IsLoopbackHost("[::1]"));
    EXPECT_TRUE(HttpClient::IsLoopbackHost("localhost"));
    EXPECT_FALSE(HttpClient::IsLoopbackHost("128.0.0.1"));
    // The whole name has to match; starting with "localhost" is not enough.
    EXPECT_FALSE(HttpClient::IsLoopbackHost("localhost.example"));
}

TEST(HttpTlsTest, VerifiesThePeerAndAcceptsAConfiguredCa) {
    LoopbackServer tls(kTls + "server.pem", kTls + "server.key");
    tls.Routes().Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("safe", "text/plain"); });
    tls.Start();
    // Polls up to 10000 times with a 1 ms pause, so it waits at least 10 s before it gives up with
    // a default response.
    auto fetch = [&] {
        std::optional<HttpResponse> answer;
        HttpClient::Get().Send({.url = tls.Url("/text", "https")}, [&](const HttpResponse& r) { answer = r; });
        for (int i = 0; i < 10000 && !answer; ++i) {
            HttpClient::Get().Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return answer.value_or(HttpResponse{});
    };
    // No CA for this server has been configured yet, so the handshake has to fail on its
    // certificate.
    HttpResponse unknown = fetch();
    EXPECT_FALSE(unknown.ok);
    EXPECT_THAT(unknown.error, HasSubstr("certificate"));

    // No Reset comes between the two requests, so the new CA file must take effect on the next
    // one.
    HttpClient::Get().SetOptions({.caFile = kTls + "ca.pem"});
    HttpResponse trusted = fetch();
    EXPECT_TRUE(trusted.ok) << trusted.error;
    EXPECT_EQ(trusted.body, "safe");
    // This test has no fixture to tidy up, so it restores the shared client itself.
    HttpClient::Get().Reset();
    HttpClient::Get().SetOptions({});
}

}  // namespace

// libcurl is opened by the first request: without it each request fails, saying which library is
// missing, and once the options name it again requests work.
TEST_F(HttpClientTest, WithoutLibcurlARequestFailsSayingSoAndTheNextResetFindsItAgain) {
    std::vector<std::string> logged;
    int observer = Log::AddObserver([&](LogLevel, const std::string& line) { logged.push_back(line); });
    // An earlier test may have loaded libcurl already. Reset comes first so that the next request
    // has to open the library again, under the new name.
    client().Reset();
    client().SetOptions({.curlLibrary = "libmirelo-no-such-curl.so.4"});
    // Two attempts are needed to show that both fail while the log mentions the library once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        HttpResponse r = Fetch({.url = server.Url("/text")});
        EXPECT_FALSE(r.ok);
        // Zero means that no HTTP answer was received.
        EXPECT_EQ(r.status, 0);
        EXPECT_THAT(r.error, HasSubstr("libmirelo-no-such-curl.so.4"));
    }
    // The observer writes into a local vector, so it must be removed before that vector goes away.
    Log::RemoveObserver(observer);
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& l) { return l.find("libmirelo-no-such-curl") != std::string::npos; }),
              1)
        << "said once, not at every request";

    client().Reset();
    client().SetOptions({});
    HttpResponse r = Fetch({.url = server.Url("/text")});
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "héllo");
}
