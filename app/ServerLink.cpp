/*
 * Points the client's two static URLs at one server for as long as a ServerLink lives. The
 * constructor saves the old URLs, picks a base from the choice and derives the install URL from
 * it; the destructor writes the old ones back. The URLs are shared by the whole process, so nested
 * links must end in reverse order.
 */
#include "app/ServerLink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include "server/ApiManager.h"
#include "tools/gameserver/GameServer.h"

namespace app {
namespace {

// The install endpoint of a server whose base URL ends with "/orvi2/".
std::string InstallUrlOf(const std::string& base) {
    // Steps over the scheme's own slashes, then cuts at the first slash of the path:
    // host:8080/orvi2/ gives host:8080/api/trackinginstall?. With no path slash, npos makes substr
    // keep the whole base.
    const size_t scheme = base.find("://");
    const size_t path = base.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return base.substr(0, path) + "/api/trackinginstall?";
}

}  // namespace

std::string ClosedLoopbackUrl() {
    int port = 9;  // discard: nothing listens there on a test machine
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    if (sock >= 0) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The zeroed port asks the system for a free one, and getsockname tells which it chose. If
        // a step fails, port 9 stays.
        if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(sock);
    }
    return "http://127.0.0.1:" + std::to_string(port) + "/orvi2/";
}

ServerLink::ServerLink(const std::string& choice, const std::filesystem::path& dataDir)
    : previousBase(Myapi::ApiManager::baseAppUrl), previousInstall(Myapi::ApiManager::API_LOG_INSTALL) {
    std::string base;
    if (choice.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(dataDir, ignored);
        gameserver::GameServer::Options options;
        options.database = (dataDir / "gameserver.db").string();
        options.journalPath = (dataDir / "server.log").string();
        local = std::make_unique<gameserver::GameServer>(options);
        if (local->ok()) {
            // A database kept from an earlier run already has players and is not seeded again.
            if (local->Store().Empty()) local->SeedPlayers(kSeededPlayers, 1);
            base = local->BaseUrl();
            line = "server local " + base;
        } else {
            local.reset();
            base = ClosedLoopbackUrl();
            line = "server local failed to start; requests go nowhere";
        }
    } else if (choice == "off") {
        base = ClosedLoopbackUrl();
        line = "server off";
    } else {
        base = choice.ends_with('/') ? choice : choice + "/";
        line = "server " + base;
    }
    Myapi::ApiManager::baseAppUrl = base;
    Myapi::ApiManager::API_LOG_INSTALL = InstallUrlOf(base);
}

ServerLink::~ServerLink() {
    // The body runs before members are destroyed, so the URLs are back before the local server
    // goes.
    Myapi::ApiManager::baseAppUrl = previousBase;
    Myapi::ApiManager::API_LOG_INSTALL = previousInstall;
}

std::string ServerLink::Line() const {
    return line;
}

std::optional<int> ServerLink::EventCount(const std::string& deviceid) const {
    if (!local) return std::nullopt;
    return local->Store().EventCount(deviceid);
}

}  // namespace app
