#include "app/AssetServer.h"

// The packaged cpp-httplib library is built with these; its class layouts depend on them.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/util/Log.h"

namespace app {
namespace {

std::string ContentType(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    return "application/octet-stream";
}

}  // namespace

struct AssetServer::Impl {
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> listenEnded{false};
    std::mutex logMutex;
    std::ofstream log;
};

AssetServer::AssetServer(std::filesystem::path folder, std::filesystem::path logFile,
                         std::filesystem::path portFile)
    : impl(std::make_unique<Impl>()) {
    impl->log.open(logFile, std::ios::app);
    impl->server.set_keep_alive_timeout(1);
    // Only plain file names of the folder are served: no sub-folders, no way out of it.
    impl->server.Get(R"(/([A-Za-z0-9_.-]+))", [this, folder](const httplib::Request& request,
                                                             httplib::Response& response) {
        const std::filesystem::path file = folder / request.matches[1].str();
        std::ifstream in(file, std::ios::binary);
        if (in && request.matches[1].str().front() != '.') {
            std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            response.set_content(body, ContentType(file));
            response.status = 200;
        } else {
            response.status = 404;
        }
        std::lock_guard lock(impl->logMutex);
        impl->log << "GET " << request.path << ' ' << response.status << ' ' << response.body.size() << '\n';
        impl->log.flush();
    });
    // The addresses of the pictures are kept in the save data and name the cache files, so a later
    // run in the same folder serves them on the port of the first one when it is still free.
    int port = -1;
    if (!portFile.empty()) {
        std::ifstream kept(portFile);
        int previous = 0;
        if (kept >> previous && previous > 0 && previous < 65536 &&
            impl->server.bind_to_port("127.0.0.1", previous))
            port = previous;
    }
    if (port <= 0) port = impl->server.bind_to_any_port("127.0.0.1");
    if (port > 0 && !portFile.empty()) std::ofstream(portFile, std::ios::trunc) << port << '\n';
    if (port <= 0) {
        engine::Log::Debug("crowdrun: the asset server could not start");
        return;
    }
    baseUrl = "http://127.0.0.1:" + std::to_string(port);
    impl->thread = std::thread([this] {
        impl->server.listen_after_bind();
        impl->listenEnded = true;
    });
    while (!impl->server.is_running() && !impl->listenEnded)
        std::this_thread::yield();
}

AssetServer::~AssetServer() {
    impl->server.stop();
    if (impl->thread.joinable()) impl->thread.join();
}

}  // namespace app
