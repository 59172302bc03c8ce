#pragma once

// cpp-httplib with the defines the packaged library was built with.
#include "tools/gameserver/Httplib.h"

#include <atomic>
#include <cassert>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace test {

// A real HTTP server on 127.0.0.1 with a port the system picks, serving on its own thread.
// Routes are registered by `routes` before the server listens (cpp-httplib is not safe to change
// while serving). Handlers run on the server's worker threads. Destroying the server stops it and
// joins its threads, so any handler that waits must be released first.
class LocalHttpServer final {
public:
    using Routes = std::function<void(httplib::Server&)>;

    explicit LocalHttpServer(const Routes& routes) {
        // Idle keep-alive connections are closed quickly so stopping never waits long for them.
        server.set_keep_alive_timeout(1);
        // Answers go out at once instead of waiting on the client's delayed acknowledgement.
        server.set_tcp_nodelay(true);
        routes(server);
        port = server.bind_to_any_port("127.0.0.1");
        assert(port > 0 && "could not bind 127.0.0.1");
        thread = std::thread([this] {
            server.listen_after_bind();
            listenEnded = true;
        });
        // Stop() only takes effect once listening has begun; the bound socket already queues clients.
        while (!server.is_running() && !listenEnded)
            std::this_thread::yield();
    }

    ~LocalHttpServer() {
        server.stop();
        thread.join();
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // The port the server listens on.
    [[nodiscard]] int Port() const { return port; }

    // "http://127.0.0.1:<port>" followed by `path` (which should start with '/').
    [[nodiscard]] std::string Url(std::string_view path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
    }

private:
    httplib::Server server;
    int port = -1;
    std::atomic<bool> listenEnded{false};
    std::thread thread;
};

}  // namespace test
