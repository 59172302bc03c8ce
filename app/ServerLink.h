#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace gameserver {
class GameServer;
}

namespace app {

// Where a run's game-server requests go. An empty choice starts the local game server inside the
// process (database "gameserver.db" and request journal "server.log" in the data directory, 12
// seeded players on a new database); "off" points at a closed port on 127.0.0.1; anything else is
// the base URL of a server elsewhere. The client's URLs are set at construction, before the scene
// is built; the local server stops and the URLs return to what they were when the link is destroyed.
class ServerLink final {
public:
    ServerLink(const std::string& choice, const std::filesystem::path& dataDir);
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // "server local http://127.0.0.1:<port>/orvi2/", "server off" or "server <url>".
    [[nodiscard]] std::string Line() const;
    // Events the local server holds for `deviceid`; none without a local server.
    [[nodiscard]] std::optional<int> EventCount(const std::string& deviceid) const;

    // Players seeded into a new local database, so the opponent lists are not empty.
    static constexpr int kSeededPlayers = 12;

private:
    std::unique_ptr<gameserver::GameServer> local;
    std::string line;
    // The client's URLs before the run, put back at its end.
    std::string previousBase;
    std::string previousInstall;
};

// A "http://127.0.0.1:<port>/orvi2/" on which nothing listens (a port just bound and released).
[[nodiscard]] std::string ClosedLoopbackUrl();

}  // namespace app
