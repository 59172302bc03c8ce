#pragma once

#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/gameserver/GameStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace gameserver {

// How a route misbehaves for its next requests, for tests and drills of the client.
enum class FailMode {
    Http500,  // status 500, nothing stored
    NotJson,  // status 200 with an HTML page, nothing stored
    Empty,    // status 200 with an empty body, nothing stored
    Null,     // status 200 with the body "null", nothing stored
    Delay,    // stored, the answer held for some seconds (cut short when the server stops)
    Hold,     // stored, the answer held until Release() (or the server stops)
};

// Form decoding: "+" is a space, "%XX" a byte; a broken "%" stays as it is. Never throws.
[[nodiscard]] std::string DecodeForm(std::string_view text);
// A query ("k=v&k2=v2", no "?") decoded; empty pieces are skipped, a repeated key keeps its first
// value, a piece without "=" has an empty value. Never throws.
[[nodiscard]] Query ParseQuery(std::string_view raw);

// The mode's name as written on the command line ("Http500", "Delay").
[[nodiscard]] std::string_view NameOf(FailMode mode);
// Reads "ROUTE=MODE[:N]" with MODE one of the names above and "Delay(S)" for a delay of S seconds;
// N is how many requests misbehave (every one when missing). False for a malformed text.
struct FailureRule {
    std::string route;
    FailMode mode = FailMode::Http500;
    double seconds = 0;
    int count = -1;
};
[[nodiscard]] std::optional<FailureRule> ParseFailureRule(std::string_view text);

// The local game server: the client's protocol on cpp-httplib, on 127.0.0.1, over a GameStore.
// Routes: POST /orvi2/<route> for servicelogin, serviceupdatemyinfo, serviceupdateotherplayertower,
// servicegetotherplayernew, getlistrevenge, servicegetmytowerinfo, servicegcmid, checkgiftcode and
// savelogs; GET /api/trackinginstall. Other paths answer 404; bodies above 64 KB 413; a request with
// a missing or malformed field answers 200 {"status":0,"message":<field>} and stores nothing.
// Serves on its own threads from construction to destruction; every public call is thread-safe.
class GameServer final {
public:
    struct Options {
        std::string database = ":memory:";
        int port = 0;             // 0: a port the system picks
        std::string journalPath;  // a line per answered request when not empty
    };

    // One answered request.
    struct JournalEntry {
        std::string method;
        std::string target;  // the raw path and query, as received
        std::string body;    // the form body, decoded
        int status = 0;
        std::string mode;  // the failure mode applied, empty when none
    };

    // Opens the store and starts serving; `ok()` says whether it listens.
    explicit GameServer(const Options& options);
    // Releases held answers, stops and joins the server's threads.
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    [[nodiscard]] bool ok() const { return port > 0 && store.ok(); }
    [[nodiscard]] int Port() const { return port; }
    // "http://127.0.0.1:<port>/orvi2/".
    [[nodiscard]] std::string BaseUrl() const;
    // "http://127.0.0.1:<port>/api/trackinginstall?".
    [[nodiscard]] std::string InstallUrl() const;

    // The next `count` requests of `route` (every one for -1) misbehave as `mode`.
    void SetFailure(const std::string& route, FailMode mode, int count = -1, double seconds = 0);
    void SetFailure(const FailureRule& rule) { SetFailure(rule.route, rule.mode, rule.count, rule.seconds); }
    void ClearFailures();
    // Lets every answer held so far go (also one whose request has arrived and not begun to wait).
    void Release();

    // Requests that have reached a route so far (answered or still held).
    [[nodiscard]] int Received() const;
    // The requests answered so far, in order.
    [[nodiscard]] std::vector<JournalEntry> Journal() const;
    // Bots with bases for the opponent lists.
    void SeedPlayers(int count, std::uint32_t seed) { store.SeedPlayers(count, seed); }
    [[nodiscard]] GameStore& Store() { return store; }

private:
    using Handler = std::function<Answer(const Query&, const std::string& rawQuery, const std::string& body)>;

    void AddRoutes();
    void AddPost(const std::string& route, Handler handler);
    void Serve(const std::string& route, const Handler& handler, const httplib::Request& request,
               httplib::Response& response, const std::string& body);
    // The route's failure for this request, if any; `arrival` gets the release count at arrival.
    std::optional<FailureRule> TakeFailure(const std::string& route, std::uint64_t& arrival);
    void Wait(const FailureRule& rule, std::uint64_t arrival);
    void Record(JournalEntry entry);

    GameStore store;
    std::unique_ptr<httplib::Server> server;
    int port = -1;
    std::thread thread;

    mutable std::mutex mutex;
    std::condition_variable released;
    std::map<std::string, FailureRule> failures;
    std::uint64_t releaseGeneration = 0;
    int received = 0;
    bool stopping = false;
    std::vector<JournalEntry> journal;
    std::ofstream journalFile;
};

}  // namespace gameserver
