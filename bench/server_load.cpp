// Load on the game server: N concurrent clients on loopback, each with its own kept-alive connection,
// send a bounded number of requests of three kinds (log-in, leaderboard update, level list) against a
// server and SQLite store in a temporary folder; prints requests per second and p50/p99 latency.
//   server_load [clients=16] [requests per client and kind=500] [server threads=32]
#include "engine/platform/Digest.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "server/GameServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The merged result of one phase: latencies in microseconds from all clients, and the wall time in
// seconds that the whole phase took.
struct Kind {
    const char* name;
    std::vector<double> micros;
    double seconds = 0;
    int failures = 0;
};

// A missing argument gives the fallback. Zero, a negative number or text that isn't a number
// becomes 1, so no count can be zero.
int Arg(int argc, char** argv, int i, int fallback) { return argc > i ? std::max(1, std::atoi(argv[i])) : fallback; }

// Sorts the caller's vector in place and takes the sample at p times the count. With 8000 samples,
// p = 0.50 reads index 4000; the cap on the index keeps p = 1 inside the vector.
double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    const int clients = Arg(argc, argv, 1, 16);
    const int perClient = Arg(argc, argv, 2, 500);
    const int threads = Arg(argc, argv, 3, 32);
    // A writable array, because mkdtemp fills in the X characters in place.
    char dirTemplate[] = "/tmp/mirelo-server-bench-XXXXXX";
    if (!mkdtemp(dirTemplate)) return 1;
    const std::string dir = dirTemplate;
    Log::SetStderrLevel(LogLevel::Error);   // one line per request would measure the terminal

    std::string error;
    auto store = OpenSqliteStore(dir, error);
    if (!store) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Levels to list: 200 approved uploads.
    const int64_t author = store->LoginPlayer("bench-author", "", "DE", 0);
    const std::string level = R"({"width":6,"height":8,"bricks":[{"x":1,"y":2,"id":3,"r":0,"g":0}],"hints":[]})";
    for (int i = 0; i < 200; ++i) store->SetReview(store->AddLevel(author, "bench", level), true, false);

    GameServerOptions options;
    options.appSecret = "bench";
    options.threads = threads;
    GameServer server(*store, options);
    // Port 0 lets the system pick a free port, so the run doesn't collide with another server.
    const int port = server.Bind("127.0.0.1", 0);
    // Listen occupies its thread until Stop is called, so it can't run on this one.
    std::thread serving([&] { server.Listen(); });
    // Gives the listener time to start before the first clients connect.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    std::vector<Kind> kinds = {{"log-in", {}}, {"leaderboard update", {}}, {"level list", {}}};
    // Indexed by client, then kind. Each worker appends only to its own vector, so no lock is
    // needed; they are merged after the join.
    std::vector<std::vector<std::vector<double>>> samples(clients, std::vector<std::vector<double>>(3));
    std::atomic<int> failures[3] = {0, 0, 0};
    for (size_t k = 0; k < kinds.size(); ++k) {
        // Every client runs the same kind at the same time: one phase per kind.
        auto start = Clock::now();
        std::vector<std::thread> workers;
        for (int c = 0; c < clients; ++c) {
            // c and k are copied because the loops move on while the thread runs. Everything else
            // is captured by reference and outlives the workers, which are joined within the same
            // phase.
            workers.emplace_back([&, c, k] {
                httplib::Client http("127.0.0.1", port);
                http.set_keep_alive(true);
                http.set_tcp_nodelay(true);   // as the game's client does
                // A device id per client, so the clients don't all log in as one player.
                const std::string device = "bench-device-" + std::to_string(c);
                // The checksum hashes the device id followed by the app secret, which must match
                // options.appSecret above.
                const std::string loginBody =
                    Json{{"facebookToken", ""}, {"deviceId", device}, {"platform", 3},
                         {"checksum", Digest::Sha1Hex(device + "bench")}, {"country", c % 2 ? "DE" : "FR"}, {"skinId", 1}}
                        .dump();
                Json session;
                // Each phase logs in anew for its token and secret. This request is not among the
                // samples, though its time falls within the phase's seconds.
                if (auto res = http.Post("/session/login", loginBody, "application/json"))
                    ParseJson(res->body, session, nullptr);
                else
                    ++failures[k];   // a client without a session counts as a failure of its phase
                // Without a session the token and secret are empty; the client still sends its
                // requests, and the replies decide whether they count as failures.
                const std::string token = session.contains("data") ? session["data"].value("token", "") : "";
                const std::string secret = session.contains("data") ? session["data"].value("secret", "") : "";
                for (int i = 0; i < perClient; ++i) {
                    std::string path, body;
                    if (k == 0) {
                        path = "/session/login", body = loginBody;
                    } else if (k == 1) {
                        body = Json{{"token", token}, {"v", 0}, {"starCount", i}, {"country", c % 2 ? "DE" : "FR"}}.dump();
                        // The hash covers the exact text of the body, so the same string must be
                        // hashed and sent.
                        path = "/leaderboard_auth/update?checksum=" + Digest::Sha1Hex(body + secret);
                    } else {
                        body = Json{{"limit", 30}, {"type", 3}, {"excludes", Json::array({1, 2, 3})}, {"v", 0}}.dump();
                        path = "/level/list";
                    }
                    // The body is ready by now, so the sample holds only the round trip.
                    auto t0 = Clock::now();
                    auto res = http.Post(path.c_str(), body, "application/json");
                    auto t1 = Clock::now();
                    // rfind from position 0 is a prefix test: the reply must begin with errno 0. A
                    // transport error, another status or another errno counts as a failure.
                    if (!res || res->status != 200 || res->body.rfind(R"({"errno":0)", 0) != 0) {
                        // The atomic increment returns the old value, so just the request that
                        // takes the counter from 0 prints, even if several fail at once.
                        if (failures[k]++ == 0)
                            std::fprintf(stderr, "first %s failure: %s\n", kinds[k].name,
                                         res ? (std::to_string(res->status) + " " + res->body.substr(0, 120)).c_str()
                                             : httplib::to_string(res.error()).c_str());
                    }
                    // Failed requests are sampled too, so they enter both the rate and the
                    // percentiles.
                    samples[c][k].push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
                }
            });
        }
        for (auto& w : workers) w.join();
        kinds[k].seconds = std::chrono::duration<double>(Clock::now() - start).count();
        for (auto& perClientSamples : samples) {
            auto& from = perClientSamples[k];
            kinds[k].micros.insert(kinds[k].micros.end(), from.begin(), from.end());
        }
        kinds[k].failures = failures[k];
    }
    // Stop ends Listen; without it the join would wait forever.
    server.Stop();
    serving.join();

    std::printf("%d clients x %d requests per kind, %d server threads, SQLite WAL in %s\n", clients, perClient, threads,
                dir.c_str());
    std::printf("%-20s %10s %10s %10s %9s\n", "kind", "req/s", "p50 ms", "p99 ms", "failures");
    for (Kind& k : kinds) {
        // 8000 samples in 4 seconds give 2000 requests per second.
        const double rate = static_cast<double>(k.micros.size()) / k.seconds;
        const double p50 = Percentile(k.micros, 0.50) / 1000, p99 = Percentile(k.micros, 0.99) / 1000;
        std::printf("%-20s %10.0f %10.2f %10.2f %9d\n", k.name, rate, p50, p99, k.failures);
    }
    // The store is closed before its database files are deleted.
    store.reset();
    std::filesystem::remove_all(dir);
    return 0;
}
