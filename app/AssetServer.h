#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace app {

// The run's stand-in for the servers that host remote pictures: serves the files of one folder on
// 127.0.0.1 with a port the system picks, on threads of its own, and writes one line per request
// ("GET /skyracer.png 200 551") to a log file. The port is kept in `portFile` and taken again by a
// later server when it is free, so addresses handed out stay good across runs. Stops when destroyed.
class AssetServer final {
public:
    AssetServer(std::filesystem::path folder, std::filesystem::path logFile,
                std::filesystem::path portFile = {});
    ~AssetServer();
    AssetServer(const AssetServer&) = delete;
    AssetServer& operator=(const AssetServer&) = delete;

    // "http://127.0.0.1:<port>", or empty when the server could not start.
    [[nodiscard]] const std::string& BaseUrl() const { return baseUrl; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::string baseUrl;
};

}  // namespace app
