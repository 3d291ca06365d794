#pragma once
// A test HTTP(S) server on 127.0.0.1 and an ephemeral port, serving on its own thread until the
// test ends. Routes are set before Start().
#include <httplib.h>

#include <atomic>
#include <functional>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

class LoopbackServer {
public:
    // With a certificate and key, the server speaks TLS.
    explicit LoopbackServer(const std::string& certFile = "", const std::string& keyFile = "") {
        if (certFile.empty())
            server_ = std::make_unique<httplib::Server>();
        else
            server_ = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    }
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Routes() { return *server_; }

    // Binds and serves; returns the port.
    int Start() {
        server_->set_keep_alive_timeout(1);   // a client that keeps its connection never holds Stop long
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return port_;
    }
    void Stop() {
        release = true;
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }
    int Port() const { return port_; }
    std::string Url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    // A handler that never answers waits on this (until the test stops the server).
    void HoldUntilReleased() const {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::atomic<bool> release{false};

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

// Runs `frame` (a game frame, or a poll of the client) until `done` holds; false after 10 s of wall time.
inline bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& frame) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
