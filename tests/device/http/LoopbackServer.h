#pragma once
// An HTTP server on 127.0.0.1 with an ephemeral port, run in a thread for one test.
// The server library comes compiled, with its settings in its pkg-config flags; tests that need it are
// built only when the test support links it (NAURO_LOOPBACK_SERVER).
#include <httplib.h>
#if defined(CPPHTTPLIB_OPENSSL_SUPPORT)
#define NAURO_LOOPBACK_SERVER 1
#endif

#include "device/http/HttpRequest.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace testing_device {

#if defined(NAURO_LOOPBACK_SERVER)
class LoopbackServer {
public:
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : _server(std::move(server)) {
        // One request per connection: a kept-alive client connection would hold Stop for seconds.
        _server->set_keep_alive_max_count(1);
    }
    ~LoopbackServer() { Stop(); }

    httplib::Server& server() { return *_server; }

    // Binds and starts serving; the socket listens before this returns, so requests can start at once.
    void Start() {
        _port = _server->bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server->listen_after_bind(); });
    }

    void Stop() {
        if (!_thread.joinable()) return;
        // stop() only reaches a server whose loop has begun.
        for (int i = 0; i < 10000 && !_server->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        _server->stop();
        _thread.join();
    }

    int port() const { return _port; }
    std::string Url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
};
#endif

// Polls as a frame loop would, with a bounded number of 1 ms waits between polls.
inline bool PollUntilDone(device::HttpRequest& request, int maxPolls = 20000) {
    for (int i = 0; i < maxPolls; ++i) {
        if (request.isDone()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request.isDone();
}

} // namespace testing_device
