/*
 * Exercises the HTTP transport against a real loopback server: a test sends through HttpManager or
 * Utils, then runs game frames until the answer has come back through a callback. The server's
 * handlers run on other threads than the test, so the requests they record and the reply they hand
 * out are shared under one mutex. Routes are set up before the server starts, and the game is torn
 * down before the server stops. The later tests also follow the count of requests in flight
 * through timeouts, the country look-up and a replay.
 */
#include "game/frame/HttpManager.h"

#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "game/frame/Utils.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/game/TestGame.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <sstream>
#include <thread>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The game booted headless beside a loopback server; frames run the transport as the game does.
class HttpManagerTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        auto& r = server.Routes();
        r.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        // A handler that sets nothing is answered by httplib as status 200 with an empty body,
        // which makes this the case of success without text.
        r.Get("/empty", [](const httplib::Request&, httplib::Response&) {});
        r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"errno":1,"errmsg":"no such level"})", "application/json");
        });
        r.Get("/png", [](const httplib::Request&, httplib::Response& res) {
            // The explicit length keeps the trailing zero byte: 1 + 3 + 1 = 5 bytes. Built from
            // the literal alone, the string would end after the G.
            res.set_content(std::string("\x89PNG\0", 5), "image/png");
        });
        // Gives no answer while held, so the client's own timeout has to end the request.
        r.Post("/hang", [this](const httplib::Request&, httplib::Response&) { server.HoldUntilReleased(); });
        // Writes one line per request as method, path, content type and body. `req.path` leaves
        // out the query string, so a checksum in the URL does not show up here.
        auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            seen.push_back(req.method + " " + req.path + "|" + req.get_header_value("Content-Type") + "|" + req.body);
            res.set_content("echo", "text/plain");
        };
        r.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // The 150 ms keep a request in flight across the replay's first two frames, and well
            // past the 0.01 s bound used at the end of the replay test.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            res.set_content("late", "text/plain");
        });
        r.Get("/geo", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            res.set_content(geoReply, "application/json");
        });
        r.Get("/echo", echo);
        r.Post("/echo", echo);
        server.Start();
    }
    void TearDown() override {
        TestGame::TearDown();   // closes the client's connections first
        server.Stop();
    }
    bool RunUntil(const std::function<bool()>& done) {
        return PumpUntil(done, [] { App::RunFrames(1); });
    }
    // Returns a copy made under the lock, so a test can sort or count it while handlers are still
    // appending.
    std::vector<std::string> Seen() {
        std::lock_guard lock(mutex);
        return seen;
    }

    // Counts the calls instead of keeping a flag, so a callback that fires twice is noticed.
    struct Answer {
        int calls = 0;
        bool success = false;
        std::string text;
        bool inFrame = false;   // called back by a frame, not by the call that sent it
    };
    // The callback writes through a reference, so the Answer must outlive its request. `inFrame`
    // is sampled at the moment of the call, because it says nothing about the callback once that
    // has returned.
    TextCallback Record(Answer& a) {
        return [&a](bool success, const std::string& text) {
            ++a.calls;
            a.success = success;
            a.text = text;
            a.inFrame = Time::inFrame;
        };
    }

    LoopbackServer server;
    std::mutex mutex;
    // Filled in the order in which handlers take the lock, which need not be the order of sending.
    std::vector<std::string> seen;
    std::string geoReply;
};

TEST_F(HttpManagerTest, TextRequestsAnswerOnceInALaterFrameWithTheBodyOrTheTransportsError) {
    struct Case {
        std::string path;
        bool success;
        std::string text;
    };
    // An empty body with status 200 is still a success. A 404 gives the transport's own error text
    // even when the server sent a JSON body, and a path without a route ends the same way.
    for (const Case& c : {Case{"/text", true, "ok"}, Case{"/empty", true, ""}, Case{"/missing", false, "HTTP error 404"},
                          Case{"/nothing-here", false, "HTTP error 404"}}) {
        Answer a;
        HttpManager::Instance()->DoGet(server.Url(c.path), Record(a));
        // No frame has run since the request was sent, so a call counted here would have come from
        // inside DoGet.
        EXPECT_EQ(a.calls, 0) << c.path;
        ASSERT_TRUE(RunUntil([&] { return a.calls > 0; })) << c.path;
        // Three more frames give a second, unwanted callback the chance to show itself.
        App::RunFrames(3);
        EXPECT_EQ(a.calls, 1) << c.path;
        EXPECT_TRUE(a.inFrame) << c.path;
        EXPECT_EQ(a.success, c.success) << c.path;
        EXPECT_EQ(a.text, c.text) << c.path;
    }
}

TEST_F(HttpManagerTest, EachKindSendsItsMethodHeaderAndBody) {
    Answer get, post, form;
    HttpManager::Instance()->DoGet(server.Url("/echo"), Record(get));
    HttpManager::Instance()->DoPost(server.Url("/echo"), R"({"token":"","v":0})", Record(post));
    HttpManager::Instance()->DoPostO(server.Url("/echo"), {{"z", "1 2"}, {"content", "[é]"}}, Record(form));
    ASSERT_TRUE(RunUntil([&] { return get.calls && post.calls && form.calls; }));
    std::vector<std::string> requests = Seen();
    // The three requests are in flight together and may arrive in any order; sorting makes the
    // comparison independent of it.
    std::sort(requests.begin(), requests.end());
    // The GET carries the JSON content type too, with an empty body. In the form, `content` comes
    // before `z` although it was given second, the UTF-8 bytes of é become %C3%A9, and the space
    // in "1 2" becomes a plus.
    EXPECT_THAT(requests, ElementsAre("GET /echo|application/json;charset=UTF-8|",
                                      "POST /echo|application/json;charset=UTF-8|{\"token\":\"\",\"v\":0}",
                                      "POST /echo|application/x-www-form-urlencoded|content=%5B%C3%A9%5D&z=1+2"));
    EXPECT_EQ(post.text, "echo");
}

TEST_F(HttpManagerTest, ByteGetsGiveTheWholeBodyOrAnEmptyArray) {
    std::vector<std::pair<bool, std::vector<uint8_t>>> answers;
    auto keep = [&](bool success, const std::vector<uint8_t>& data) { answers.emplace_back(success, data); };
    HttpManager::Instance()->DoGetBytes(server.Url("/png"), keep);
    // Waiting for the first answer before sending the second request fixes which entry of
    // `answers` belongs to which.
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 1; }));
    HttpManager::Instance()->DoGetBytes(server.Url("/missing"), keep);
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers[0].first);
    EXPECT_EQ(answers[0].second, (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0}));
    EXPECT_FALSE(answers[1].first);
    EXPECT_TRUE(answers[1].second.empty());
}

TEST_F(HttpManagerTest, WithoutACallbackTheJsonPostIsStillSentAndLoggedWithoutItsSecrets) {
    std::vector<std::string> lines;
    int observer = Log::AddObserver([&](LogLevel, const std::string& line) { lines.push_back(line); });
    const std::string checksum(40, 'a');
    HttpManager::Instance()->DoPost(server.Url("/echo?checksum=" + checksum), R"({"token":"tok-123456","v":0})", nullptr);
    // The observer goes before any frame runs, so the single line expected below must be written
    // inside DoPost itself.
    Log::RemoveObserver(observer);
    // With no callback to wait for, the request's arrival at the server is the only sign that it
    // was sent.
    ASSERT_TRUE(RunUntil([&] { return Seen().size() == 1; }));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("Post Url:" + server.Url("/echo?checksum=")));
    EXPECT_THAT(lines[0], HasSubstr(",json:"));
    EXPECT_THAT(lines[0], ::testing::Not(HasSubstr("tok-123456")));
    EXPECT_THAT(lines[0], ::testing::Not(HasSubstr(checksum)));
}

TEST_F(HttpManagerTest, TheJsonPostTimesOutAfterItsSetting) {
    {
        // With the variable unset the wait is 20 seconds. The inner block restores the environment
        // before the short wait is set.
        ScopedEnv unset("MIRELO_HTTP_POST_TIMEOUT_SECONDS", nullptr);
        EXPECT_EQ(HttpManager::PostTimeoutSeconds(), 20.0);
    }
    ScopedEnv shortWait("MIRELO_HTTP_POST_TIMEOUT_SECONDS", "0.3");
    Answer a;
    HttpManager::Instance()->DoPost(server.Url("/hang"), "{}", Record(a));
    // The request counts as in flight as soon as DoPost returns, before a frame has run.
    EXPECT_EQ(HttpManager::InFlight(), 1u);
    ASSERT_TRUE(RunUntil([&] { return a.calls > 0; }));
    EXPECT_FALSE(a.success);
    EXPECT_THAT(a.text, HasSubstr("timed out"));
    EXPECT_EQ(HttpManager::InFlight(), 0u);
}

TEST_F(HttpManagerTest, TheCountryLookUpStoresOnlyASuccessfulAnswer) {
    ScopedEnv geo("MIRELO_GEOLOCATION_URL", server.Url("/geo").c_str());
    struct Case {
        std::string reply, country, full;
    };
    // The successful reply must come last: once a country is stored, the look-up no longer asks
    // the server. The first reply does name a country, but its status is "fail", so nothing may be
    // stored. The last one spells its keys with capitals and is still read.
    for (const Case& c : {Case{R"({"status":"fail","country":"Nowhere","countryCode":"NO"})", "", ""},
                          Case{"not json", "", ""},
                          Case{R"({"Status":"success","Country":"Germany","CountryCode":"DE"})", "DE", "Germany"}}) {
        {
            std::lock_guard lock(mutex);
            geoReply = c.reply;
        }
        bool ended = false;
        Utils::FetchIpAddress([&] { ended = true; });
        // `end` is called after a failed look-up as well, so callers can go on without a country.
        ASSERT_TRUE(RunUntil([&] { return ended; })) << c.reply;
        EXPECT_EQ(Prefs::GetString("country"), c.country) << c.reply;
        EXPECT_EQ(Prefs::GetString("countryFull"), c.full) << c.reply;
    }
    // Known now: `end` at once, nothing asked.
    bool ended = false;
    Utils::FetchIpAddress([&] { ended = true; });
    EXPECT_TRUE(ended);
    EXPECT_EQ(HttpManager::InFlight(), 0u);
    EXPECT_EQ(Utils::GetCountry(), "DE");
}

TEST_F(HttpManagerTest, AReplayWaitsForTheNetworkAndItsDumpsShowWhatIsInFlight) {
    Answer a;
    HttpManager::Instance()->DoGet(server.Url("/slow"), Record(a));
    // The first dump is taken after two frames, while the server is still sleeping; the network
    // step then waits for the answer before the second dump.
    Replay(R"({"frames": 2}
{"dump": "sent"}
{"network": 5}
{"dump": "answered"})");
    std::vector<Json> lines;
    std::istringstream in(dumps.str());
    // Each dump is one line of JSON, so the output is parsed line by line.
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    EXPECT_EQ(Dump(lines, "sent")["httpInFlight"], 1);
    EXPECT_EQ(Dump(lines, "answered")["httpInFlight"], 0);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.text, "late");

    // A request that outlives the step's wall-clock bound fails the step.
    HttpManager::Instance()->DoGet(server.Url("/slow"), nullptr);
    // 0.01 s is 10 ms, far less than the 150 ms the server takes.
    Json step = Json::parse(R"({"network": 0.01})");
    std::string error;
    EXPECT_FALSE(ReplayDriver::RunStep(step, dumps, error));
    EXPECT_EQ(error, "1 request(s) still in flight");
}

}  // namespace
