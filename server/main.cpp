// mirelo-server: the game server on one machine.
//   mirelo-server --data-dir DIR --port N [--host ADDRESS] [--operators A,B] [--max-body-bytes N] [--threads N]
//                 [--static DIR]
// The application secret comes from MIRELO_SERVER_SECRET or "server_secret" in DIR/settings.json.
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "server/GameServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Returns 2 so that a bad command line can end main with "return Usage(...)", apart from the 1
// used when start-up or listening fails. An empty problem prints the help text alone.
int Usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "mirelo-server: " << problem << "\n";
    std::cerr << "usage: mirelo-server --data-dir DIR --port N [--host ADDRESS] [--operators A,B] [--max-body-bytes N]"
                 " [--threads N] [--static DIR]\n"
                 "  --port 0 picks a free port; the chosen one is printed as \"listening on HOST:PORT\".\n"
                 "  --operators: the addresses the moderation tools answer (default 127.0.0.1,::1).\n"
                 "  --static: a folder served as files under /static/ (the promotion list and its pictures).\n";
    return 2;
}

// True only when the whole text is one decimal number within the bounds: "80x" stops at the x and
// is refused, and an overflowing value is clamped by strtoll to the end of long long, outside the
// ranges used here. Out is written even on failure, so callers must not go on with it.
bool ReadNumber(const std::string& text, long long lowest, long long highest, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end && *end == 0 && out >= lowest && out <= highest;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, host = "127.0.0.1";
    // Port -1 means "not given", since 0 is a valid request for a free port.
    long long port = -1, maxBody = 256 * 1024;
    GameServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // The comma drops Usage's 2, so asking for help exits with 0.
        if (arg == "--help" || arg == "-h") return Usage(""), 0;
        if (!hasValue) return Usage(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--data-dir") dataDir = value;
        else if (arg == "--host") host = value;
        else if (arg == "--static") options.staticDir = value;
        else if (arg == "--port") {
            if (!ReadNumber(value, 0, 65535, port)) return Usage("--port needs 0 to 65535");
        } else if (arg == "--max-body-bytes") {
            if (!ReadNumber(value, 1024, 64 << 20, maxBody)) return Usage("--max-body-bytes needs 1024 to 64 MiB");
        } else if (arg == "--threads") {
            long long threads = 0;
            if (!ReadNumber(value, 1, 1024, threads)) return Usage("--threads needs 1 to 1024");
            options.threads = static_cast<int>(threads);
        } else if (arg == "--operators") {
            // The given list replaces the default addresses instead of adding to them. Empty
            // pieces are skipped, so "A,,B" gives two entries.
            options.operators.clear();
            std::stringstream list(value);
            for (std::string address; std::getline(list, address, ',');)
                if (!address.empty()) options.operators.insert(address);
        } else {
            return Usage("unknown option " + arg);
        }
    }
    if (dataDir.empty()) return Usage("--data-dir is required");
    if (port < 0) return Usage("--port is required");
    options.maxBodyBytes = static_cast<size_t>(maxBody);

    std::string error;
    std::unique_ptr<Store> store = OpenSqliteStore(dataDir, error);
    if (!store) {
        std::cerr << "mirelo-server: " << error << "\n";
        return 1;
    }
    Log::OpenFile((std::filesystem::path(dataDir) / "mirelo-server.log").string());
    if (std::filesystem::exists(std::filesystem::path(dataDir) / "settings.json")) Settings::Load(dataDir, "");
    options.appSecret = Settings::Get("server_secret");

    // SIGTERM and SIGINT are taken by one thread, which stops the server; every other thread blocks them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // A new thread inherits the signal mask of its creator, so this has to come before the server
    // and the stopper thread exist. A thread left with SIGTERM unblocked could take it, and the
    // default action would end the process without a stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    GameServer server(*store, options);
    if (!server.Ready()) return 1;   // logged
    const int bound = server.Bind(host, static_cast<int>(port));
    if (bound < 0) {
        std::cerr << "mirelo-server: cannot listen on " << host << ":" << port << "\n";
        return 1;
    }
    // Started only once Bind has succeeded: an early return past a joinable std::thread would call
    // std::terminate. Because sigwait hands the signal over in ordinary thread code, logging and
    // Stop may be called here, which a signal handler could not do.
    std::thread stopper([&] {
        int received = 0;
        sigwait(&signals, &received);
        Log::Info("mirelo-server: stopping on signal " + std::to_string(received));
        server.Stop();
    });
    // Prints the bound port, which differs from the requested one for --port 0. The flush by endl
    // lets a process reading through a pipe see the line before Listen blocks.
    std::cout << "listening on " << host << ":" << bound << std::endl;
    Log::Info("mirelo-server: listening on " + host + ":" + std::to_string(bound) + ", data in " + dataDir);
    const bool ok = server.Listen();
    // Listen returns after a stop; wake the signal thread if it did not cause it.
    if (stopper.joinable()) {
        // SIGTERM is blocked, so it can only end the sigwait, not the process. When Listen ended
        // by itself, the thread still logs a stop on signal 15 and calls Stop before the join
        // completes.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    }
    store.reset();   // closes the database: every acknowledged write is in it
    Log::Info("mirelo-server: stopped");
    return ok ? 0 : 1;
}
