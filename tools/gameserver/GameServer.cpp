/*
 * Answers the client's protocol over HTTP from a GameStore and can make chosen routes misbehave on
 * request. The constructor registers the routes, binds the port and starts a listening thread; the
 * library's workers then run the handlers, which lead into Serve. Serve first takes the route's
 * failure rule, then either sends a canned answer or calls the store, holds that answer if the
 * rule asks for it, and journals the request last. The failure table, the release counter, the
 * request count and the journal share one mutex, which is not held while the store works.
 */
#include "tools/gameserver/GameServer.h"

#include <charconv>
#include <chrono>
#include <cstdlib>

#include "tools/gameserver/Httplib.h"

namespace gameserver {
namespace {

// The largest request body taken; a base or conquest record is a few hundred bytes.
constexpr size_t kMaxBodyBytes = 64 * 1024;
// Route registration and BaseUrl() both use this, so they cannot drift apart. Route names are
// appended directly, hence the closing slash.
constexpr std::string_view kPrefix = "/orvi2/";
// Requests served at once; more wait for a free worker. Held answers each keep one busy.
constexpr size_t kWorkerThreads = 16;

// Returns -1 for a character that is no hex digit, which lets DecodeForm test both digits before
// it combines them.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string DecodeForm(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, a slash. A text ending in "%4" fails the length test
            // above and is copied literally.
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            // Skips the two digits; the loop's own increment skips the percent sign.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

Query ParseQuery(std::string_view raw) {
    Query query;
    while (!raw.empty()) {
        const size_t amp = raw.find('&');
        // Without a further "&", amp is npos and substr takes the whole rest; the next line then
        // empties raw, which ends the loop.
        const std::string_view pair = raw.substr(0, amp);
        raw = amp == std::string_view::npos ? std::string_view() : raw.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        // Splitting comes before decoding, so an encoded separator stays part of its value:
        // "a=1%3D2" yields the key "a" with the value "1=2".
        std::string key = DecodeForm(pair.substr(0, eq));
        std::string value = eq == std::string_view::npos ? std::string() : DecodeForm(pair.substr(eq + 1));
        query.emplace(std::move(key), std::move(value));
    }
    return query;
}

namespace {

// The part after the first "?", still encoded, because savelogs stores the query in that form.
std::string RawQuery(const std::string& target) {
    const size_t mark = target.find('?');
    return mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

// Reads the body into `body`; false when it is larger than the cap. A request that declares no
// body has none (the library would otherwise wait for one until its read timeout).
bool ReadBody(const httplib::Request& request, const httplib::ContentReader& reader, std::string& body) {
    if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding")) return true;
    bool tooLarge = false;
    const bool complete = reader([&](const char* data, size_t length) {
        // Tested before appending, so the buffer never grows past the cap; returning false tells
        // the reader to stop.
        if (body.size() + length > kMaxBodyBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    // The library stops reading beyond its payload cap and says so only by the result.
    const bool declaredTooLarge =
        !complete &&
        std::strtoull(request.get_header_value("Content-Length").c_str(), nullptr, 10) > kMaxBodyBytes;
    return !tooLarge && !declaredTooLarge;
}

void Reply(httplib::Response& response, int status, const std::string& body, const char* type) {
    response.status = status;
    response.set_content(body, type);
}

}  // namespace

// ParseFailureRule compares its input with these names and the journal prints them, so changing
// one changes both the accepted command text and the journal lines.
std::string_view NameOf(FailMode mode) {
    switch (mode) {
        case FailMode::Http500:
            return "Http500";
        case FailMode::NotJson:
            return "NotJson";
        case FailMode::Empty:
            return "Empty";
        case FailMode::Null:
            return "Null";
        case FailMode::Delay:
            return "Delay";
        case FailMode::Hold:
            return "Hold";
    }
    return "?";
}

// Peels the text from the outside in: the route up to the first "=", the count after the last ":",
// then the mode. "servicelogin=Delay(1.5):3" becomes route servicelogin, count 3, mode Delay and
// 1.5 seconds.
std::optional<FailureRule> ParseFailureRule(std::string_view text) {
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    FailureRule rule;
    rule.route = std::string(text.substr(0, eq));
    std::string_view mode = text.substr(eq + 1);
    if (const size_t colon = mode.rfind(':'); colon != std::string_view::npos) {
        const std::string_view count = mode.substr(colon + 1);
        const auto [ptr, code] = std::from_chars(count.data(), count.data() + count.size(), rule.count);
        // The number must fill the whole piece, so "3x" is refused. So are 0 and negative counts:
        // an unlimited rule is written by leaving the count out, which keeps the default of -1.
        if (count.empty() || code != std::errc() || ptr != count.data() + count.size() || rule.count < 1)
            return std::nullopt;
        mode = mode.substr(0, colon);
    }
    if (mode.starts_with("Delay(") && mode.ends_with(")")) {
        // The prefix has six characters and the closing bracket one: "Delay(2)" has 8, so one
        // character is taken from position 6. The copy gives strtod the terminator that a
        // string_view lacks.
        const std::string seconds(mode.substr(6, mode.size() - 7));
        char* end = nullptr;
        rule.seconds = std::strtod(seconds.c_str(), &end);
        // The negated comparison also turns away NaN, which strtod accepts as a number.
        if (seconds.empty() || *end != '\0' || !(rule.seconds >= 0)) return std::nullopt;
        rule.mode = FailMode::Delay;
        return rule;
    }
    // Delay is left out of this list, so a bare "Delay" without its seconds is malformed.
    for (const FailMode candidate :
         {FailMode::Http500, FailMode::NotJson, FailMode::Empty, FailMode::Null, FailMode::Hold}) {
        if (mode == NameOf(candidate)) {
            rule.mode = candidate;
            return rule;
        }
    }
    return std::nullopt;
}

GameServer::GameServer(const Options& options)
    : store(options.database), server(std::make_unique<httplib::Server>()) {
    // Append mode keeps the lines of earlier runs. The file is opened before the listener starts,
    // so no request can arrive ahead of it.
    if (!options.journalPath.empty()) journalFile.open(options.journalPath, std::ios::app);
    // One request per connection: stopping never waits on an idle keep-alive connection. A new
    // connection still gets some seconds for its request, since under a burst of clients the
    // kernel's short accept queue can delay the request's first bytes by a retransmission.
    server->set_keep_alive_max_count(1);
    server->set_keep_alive_timeout(5);
    server->set_tcp_nodelay(true);
    server->set_payload_max_length(kMaxBodyBytes);
    // The server takes ownership of the pool it gets here.
    server->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    AddRoutes();
    // A fixed port that cannot be bound becomes -1, which ok() reports as not listening.
    port = options.port > 0 ? (server->bind_to_port("127.0.0.1", options.port) ? options.port : -1)
                            : server->bind_to_any_port("127.0.0.1");
    if (port <= 0) return;
    // Started last, when the routes, the limits and the members the handlers use are all in place.
    thread = std::thread([this] { server->listen_after_bind(); });
    // Returning only once the listener runs means that a destruction right afterwards finds a
    // running server to stop.
    while (!server->is_running())
        std::this_thread::yield();
}

GameServer::~GameServer() {
    {
        // The flag is set under the mutex so that a thread in Wait cannot test it, miss the change
        // and then sleep through the notification.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    // Held answers must be let go before the join: the listening thread ends only after its
    // workers do, and a worker still in Wait would block it.
    released.notify_all();
    server->stop();
    // When binding failed no thread was started, and joining it would throw.
    if (thread.joinable()) thread.join();
}

std::string GameServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(kPrefix);
}

std::string GameServer::InstallUrl() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/api/trackinginstall?";
}

void GameServer::AddRoutes() {
    // These two adapters give store methods of different shapes the common Handler signature by
    // dropping the arguments a method does not take.
    const auto plain = [this](Answer (GameStore::*op)(const Query&)) {
        return [this, op](const Query& query, const std::string&, const std::string&) {
            return (store.*op)(query);
        };
    };
    const auto withBody = [this](Answer (GameStore::*op)(const Query&, const std::string&)) {
        return [this, op](const Query& query, const std::string&, const std::string& body) {
            return (store.*op)(query, body);
        };
    };
    AddPost("servicelogin", plain(&GameStore::Login));
    AddPost("serviceupdatemyinfo", withBody(&GameStore::UpdateMyInfo));
    AddPost("serviceupdateotherplayertower", withBody(&GameStore::UpdateOtherPlayerTower));
    AddPost("servicegetotherplayernew", plain(&GameStore::GetOtherPlayers));
    AddPost("getlistrevenge", plain(&GameStore::GetRevengeList));
    AddPost("servicegetmytowerinfo", plain(&GameStore::GetMyTowerInfo));
    AddPost("servicegcmid", plain(&GameStore::UpdateGcm));
    AddPost("checkgiftcode", plain(&GameStore::CheckGiftCode));
    // This route needs the undecoded query as well, which neither adapter passes on.
    AddPost("savelogs", [this](const Query& query, const std::string& raw, const std::string& body) {
        return store.SaveLog(query, raw, body);
    });
    // Registered apart from AddPost because it is a GET outside the common prefix and has no body;
    // it still goes through Serve, so failure rules for "trackinginstall" apply.
    Handler install = plain(&GameStore::TrackInstall);
    server->Get("/api/trackinginstall",
                [this, install](const httplib::Request& request, httplib::Response& response) {
                    Serve("trackinginstall", install, request, response, {});
                });
}

void GameServer::AddPost(const std::string& route, Handler handler) {
    // A content reader takes the body whatever its type, so a form body is not cut off at 8 KB.
    server->Post(std::string(kPrefix) + route,
                 [this, route, handler = std::move(handler)](const httplib::Request& request,
                                                             httplib::Response& response,
                                                             const httplib::ContentReader& reader) {
                     std::string body;
                     if (!ReadBody(request, reader, body)) {
                         Reply(response, 413, "", "text/plain");
                         // An oversized request is journalled but never reaches Serve, so it
                         // neither counts in Received() nor uses up a failure rule.
                         Record({request.method, request.target, {}, 413, {}});
                         return;
                     }
                     Serve(route, handler, request, response, DecodeForm(body));
                 });
}

void GameServer::Serve(const std::string& route, const Handler& handler, const httplib::Request& request,
                       httplib::Response& response, const std::string& body) {
    std::uint64_t arrival = 0;
    // Taken before any work, so that arrival holds the release count from before the store ran.
    const std::optional<FailureRule> failure = TakeFailure(route, arrival);
    JournalEntry entry{request.method, request.target, body, 200,
                       failure ? std::string(NameOf(failure->mode)) : ""};
    const std::string raw = RawQuery(request.target);
    if (failure && failure->mode == FailMode::Http500) {
        Reply(response, 500, "{\"message\":\"server error\"}", "application/json");
        entry.status = 500;
    } else if (failure && failure->mode == FailMode::NotJson) {
        Reply(response, 200, "<html><body>Please sign in to the network</body></html>", "text/html");
    } else if (failure && failure->mode == FailMode::Empty) {
        Reply(response, 200, "", "application/json");
    } else if (failure && failure->mode == FailMode::Null) {
        Reply(response, 200, "null", "application/json");
    } else {
        // The store runs before the wait, so the change is already saved even if the client gives
        // up on a held answer.
        const Answer answer = handler(ParseQuery(raw), raw, body);
        // Only Delay and Hold can get here with a rule; the other modes were answered above.
        if (failure) Wait(*failure, arrival);
        // Stored texts come from clients and may hold invalid UTF-8, on which dump would throw by
        // default; this handler substitutes a replacement character.
        Reply(response, 200, answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
              "application/json");
    }
    // Comes after the wait, so a held request shows in Received() but not yet in Journal().
    Record(std::move(entry));
}

std::optional<FailureRule> GameServer::TakeFailure(const std::string& route, std::uint64_t& arrival) {
    std::lock_guard lock(mutex);
    ++received;
    arrival = releaseGeneration;
    const auto it = failures.find(route);
    if (it == failures.end()) return std::nullopt;
    // Copied first, because the next line may erase the entry.
    FailureRule rule = it->second;
    // With a count of 2, two requests take the rule and the second erases it; a count of -1 is
    // never lowered and lasts until replaced or cleared.
    if (it->second.count > 0 && --it->second.count == 0) failures.erase(it);
    return rule;
}

void GameServer::Wait(const FailureRule& rule, std::uint64_t arrival) {
    std::unique_lock lock(mutex);
    // A Release() after the request arrived lets it go, also one that came before this wait began.
    const auto done = [&] { return stopping || releaseGeneration != arrival; };
    if (rule.mode == FailMode::Delay) {
        // The predicate also watches the release counter, so Release() cuts a delay short as well.
        released.wait_for(lock, std::chrono::duration<double>(rule.seconds), done);
    } else {
        released.wait(lock, done);
    }
}

void GameServer::SetFailure(const std::string& route, FailMode mode, int count, double seconds) {
    std::lock_guard lock(mutex);
    // Replaces an earlier rule of the route together with whatever was left of its count.
    failures[route] = FailureRule{route, mode, seconds, count};
}

void GameServer::ClearFailures() {
    std::lock_guard lock(mutex);
    // Requests that already took a rule work on their own copy, so held ones still need Release().
    failures.clear();
}

void GameServer::Release() {
    {
        std::lock_guard lock(mutex);
        // A counter rather than a flag: requests that arrive later note the new value and are held
        // again, with nothing to reset.
        ++releaseGeneration;
    }
    released.notify_all();
}

void GameServer::Record(JournalEntry entry) {
    std::lock_guard lock(mutex);
    if (journalFile.is_open()) {
        journalFile << entry.method << ' ' << entry.target << ' ' << entry.status;
        if (!entry.mode.empty()) journalFile << ' ' << entry.mode;
        journalFile << '\n';
        // Flushed per line so that the file can be followed while the server runs.
        journalFile.flush();
    }
    journal.push_back(std::move(entry));
}

int GameServer::Received() const {
    std::lock_guard lock(mutex);
    return received;
}

std::vector<GameServer::JournalEntry> GameServer::Journal() const {
    std::lock_guard lock(mutex);
    // Returns a copy, since workers may append as soon as the lock is gone.
    return journal;
}

}  // namespace gameserver
