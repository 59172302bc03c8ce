// The local game server on its own: bases, raids, opponents, revenge, bad input and failure modes.
#include "tools/gameserver/GameServer.h"

#include <filesystem>
#include <thread>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/data/Http.h"
#include "tools/gameserver/Httplib.h"

namespace {

using gameserver::FailMode;
using gameserver::GameServer;
using Json = nlohmann::json;

// Drives a local game server over real HTTP and checks both what it answers and what it keeps. A
// test posts requests the way the game writes them, then reads the effect back through another
// route, the store or the journal of requests. The raid tests share two records: this base is
// uploaded first and the conquest record below is applied to it, so their numbers must be changed
// together. Failure modes are set on the server per route and used up by the requests that follow.
// The last tests call the rule and query parsers directly, without a server.
constexpr const char* kBase =
    R"({"playerbuilding":[{"id":0,"level":3,"isDestroyed":0},{"id":1,"level":2,"isDestroyed":0},)"
    R"({"id":2,"level":2,"isDestroyed":1},{"id":3,"level":1,"isDestroyed":0},{"id":4,"level":1,"isDestroyed":0}],)"
    R"("currentcoin":50000,"attack":5600,"defendwarrior":10,"attackwarrior":5,"world":1,"username":"Vic"})";

// Matches kBase after a lost raid: levels 3,2,2,1,1 each drop by one to 2,1,1,0,0, and 50000 coins
// less 20000 leave 30000. The expectations in the raid tests are worked out from these pairs.
constexpr const char* kWinRecord =
    R"({"playerbuilding":[{"id":0,"level":2,"levellost":1},{"id":1,"level":1,"levellost":1},)"
    R"({"id":2,"level":1,"levellost":1},{"id":3,"level":0,"levellost":1},{"id":4,"level":0,"levellost":1}],)"
    R"("currentcoin":30000,"coinlost":20000,"attack":975,"status":1})";

// Gives each test its own server and a client bound to it. The helpers build the requests that
// several tests share, so a test body shows just the figures it varies.
class GameServerTest : public testing::Test {
protected:
    // An in-memory SQLite database starts empty and vanishes with its server. The test that needs
    // data to outlive a server calls Start again with a file name.
    void SetUp() override { Start(":memory:"); }

    // Replaces any running server. The old one is destroyed before the new one is built, so two
    // servers never hold the same database file at once. The client is made last because it needs
    // the port of the new server.
    void Start(const std::string& database) {
        server.reset();
        server = std::make_unique<GameServer>(GameServer::Options{database, 0, {}});
        ASSERT_TRUE(server->ok());
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        // One test compares the stored query byte for byte, including a plus sign and braces, so
        // the client must not rewrite the target on its way out.
        client->set_url_encode(false);  // targets go out as the game writes them
    }

    // POSTs `body` (form-encoded as the game sends it) to "/orvi2/" + `target`.
    httplib::Result Post(const std::string& target, const std::string& body = "") {
        // Just the body is escaped here. The target is passed on untouched, so a caller has to
        // write any escapes it needs in the query itself.
        return client->Post(("/orvi2/" + target).c_str(), engine::HttpClient::EscapeQueryValue(body),
                            "application/x-www-form-urlencoded");
    }
    // Expects status 200 even for rejected input, because the server reports that inside the JSON
    // as status 0. A request without an answer gives a null value, and text that is not JSON gives
    // a discarded value instead of an exception. The checks are EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    Json PostJson(const std::string& target, const std::string& body = "") {
        const auto result = Post(target, body);
        EXPECT_TRUE(result);
        if (!result) return {};
        EXPECT_EQ(result->status, 200) << target;
        return Json::parse(result->body, nullptr, false);
    }

    // Stores "vic" with kBase; the coins, power and warriors in the query repeat those in the
    // body. Raid tests call this first, since a conquest of an unknown player is refused.
    void UploadVictimBase() {
        EXPECT_EQ(PostJson("serviceupdatemyinfo?&userid=vic&currentcoin=50000&attack=5600&defendwarrior=10"
                           "&attackwarrior=5&world=1&username=Vic",
                           kBase)["status"],
                  1);
    }
    // Reports a win by "att". The query figures 30000 and 975 fit kWinRecord and stay the same for
    // any other record, so a test with a different record also shows which of the two the server
    // goes by.
    Json Conquest(const std::string& victim, const std::string& record, int defendersLost = 3) {
        return PostJson(
            "serviceupdateotherplayertower?&userid=att&coin=300&attack=900&otheruserid=" + victim +
                "&othercoin=30000&otherattack=975&otherdefendwarriorlost=" + std::to_string(defendersLost) +
                "&useridwin=att",
            record);
    }
    // Collects one number per building in the order of the answer, so comparing the result with a
    // list checks the count and the order of the buildings too.
    static std::vector<int> Levels(const Json& towers, const char* key = "level") {
        std::vector<int> levels;
        for (const Json& tower : towers)
            levels.push_back(tower[key].get<int>());
        return levels;
    }

    std::unique_ptr<GameServer> server;
    std::unique_ptr<httplib::Client> client;
};

// Follows one raid through four routes: the base read back, the first login that reports the
// losses, a second login with nothing left to report, and the revenge list, which still names the
// attacker afterwards.
TEST_F(GameServerTest, ARaidLowersTheStoredBaseAndIsReportedAtTheNextLoginOnce) {
    // The attacker logs in first because the report and the revenge list are expected to show the
    // name "Ann", which no later request carries.
    PostJson("servicelogin?platform=ANDROID&gameid=3&deviceid=att&username=Ann&gcm=t");
    UploadVictimBase();
    EXPECT_EQ(Conquest("vic", kWinRecord)["status"], 1);

    const Json info = PostJson("servicegetmytowerinfo?&userid=vic");
    EXPECT_EQ(info["currentcoin"], 30000);
    // The uploaded levels 3,2,2,1,1 less one each. Building 2 was uploaded as destroyed and still
    // loses its level.
    EXPECT_EQ(Levels(info["playerbuilding"]), (std::vector<int>{2, 1, 1, 0, 0}));

    const Json login = PostJson("servicelogin?platform=ANDROID&gameid=3&deviceid=vic&username=Vic&gcm=t");
    EXPECT_EQ(login["status"], 1);
    EXPECT_EQ(login["currentcoin"], 30000) << "already lowered, so the client's coins match after it pays";
    EXPECT_EQ(login["coinlost"], 20000);
    EXPECT_EQ(login["defendwarriorlost"], 3);
    EXPECT_EQ(Levels(login["playerbuilding"], "levellost"), (std::vector<int>{1, 1, 1, 1, 1}));
    ASSERT_EQ(login["listattack"].size(), 1u);
    EXPECT_EQ(login["listattack"][0]["deviceid"], "att");
    EXPECT_EQ(login["listattack"][0]["name"], "Ann");
    EXPECT_EQ(login["listattack"][0]["type"], 1);

    // The first login used up the report, so the same request now gives zero losses and an empty
    // attack list. Without that the client would pay for the raid twice.
    const Json again = PostJson("servicelogin?platform=ANDROID&gameid=3&deviceid=vic&username=Vic&gcm=t");
    EXPECT_EQ(again["coinlost"], 0);
    EXPECT_TRUE(again["listattack"].empty());
    EXPECT_EQ(Levels(again["playerbuilding"], "levellost"), (std::vector<int>{0, 0, 0, 0, 0}));

    const Json revenge = PostJson("getlistrevenge?&userid=vic");
    ASSERT_EQ(revenge["listattack"].size(), 1u);
    EXPECT_EQ(revenge["listattack"][0]["deviceid"], "att");
    EXPECT_EQ(revenge["listattack"][0]["name"], "Ann");
}

// The record claims more than there is, and each loss is cut to what was stored: 900000 coins
// become 50000, 60 defenders become 10, and 5 levels of building 3 become the 1 it had. Building 9
// is not in the base and leaves no trace. The final 0 coins also show that the record's coinlost
// counts, not the 30000 in the query.
TEST_F(GameServerTest, ARaidTakesNoMoreThanTheBaseHolds) {
    UploadVictimBase();
    Conquest("vic",
             R"({"playerbuilding":[{"id":3,"level":0,"levellost":5},{"id":9,"level":0,"levellost":1}],)"
             R"("coinlost":900000,"attack":-4})",
             60);
    const Json login = PostJson("servicelogin?platform=ANDROID&gameid=3&deviceid=vic&username=Vic&gcm=t");
    EXPECT_EQ(login["coinlost"], 50000);
    EXPECT_EQ(login["currentcoin"], 0);
    EXPECT_EQ(login["defendwarriorlost"], 10);
    EXPECT_EQ(Levels(login["playerbuilding"], "levellost"), (std::vector<int>{0, 0, 0, 1, 0}));
    EXPECT_EQ(login["attack"], 5600) << "a negative power is ignored";
}

// The victim id "0" stands for a bot. The conquest is still answered with status 1, so the game
// sees a normal win, while the uploaded player keeps all 50000 coins and gets no revenge entry.
TEST_F(GameServerTest, AConquestOfABotStoresNothing) {
    UploadVictimBase();
    EXPECT_EQ(Conquest("0", kWinRecord)["status"], 1);
    EXPECT_EQ(PostJson("servicegetmytowerinfo?&userid=vic")["currentcoin"], 50000);
    EXPECT_TRUE(PostJson("getlistrevenge?&userid=vic")["listattack"].empty());
}

TEST_F(GameServerTest, BadInputAnswersStatusZeroWithTheFieldAndStoresNothing) {
    // One bad request and the name of the field that the server should give back as its message.
    struct Case {
        std::string target;
        std::string body;
        const char* field;
    };
    // In order: a missing parameter, a number with trailing text, a body that is not JSON, an
    // unknown victim, an empty parameter, and an event without a name. Apart from the field named,
    // the second and third requests are complete, so the message can be traced to one cause.
    const Case cases[] = {
        {"servicelogin?platform=ANDROID&gameid=3&username=x", "", "deviceid"},
        {"serviceupdatemyinfo?&userid=vic&currentcoin=12x&attack=1&defendwarrior=1&attackwarrior=1&world=1",
         kBase, "currentcoin"},
        {"serviceupdatemyinfo?&userid=vic&currentcoin=1&attack=1&defendwarrior=1&attackwarrior=1&world=1",
         "<html>", "body"},
        {"serviceupdateotherplayertower?&userid=att&coin=1&attack=1&otheruserid=nobody", kWinRecord,
         "otheruserid"},
        {"servicegetotherplayernew?&userid=", "", "userid"},
        {"savelogs?deviceid=d1", "{}", "eventname"},
    };
    for (const Case& c : cases) {
        const Json answer = PostJson(c.target, c.body);
        EXPECT_EQ(answer["status"], 0) << c.target;
        EXPECT_EQ(answer["message"], c.field) << c.target;
    }
    // Checked after all the cases together, so a single row stored by any of them fails the test.
    EXPECT_TRUE(server->Store().Empty());
    EXPECT_EQ(server->Store().EventCount("d1"), 0);
    // Uses the client directly because PostJson expects status 200, and an unknown route is
    // answered with 404 rather than with status 0.
    const auto missing = client->Post("/orvi2/nosuchroute", "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

// Out-of-range numbers are moved to the nearest limit instead of being refused: -5 coins become 0,
// 99999999999 becomes the largest 32-bit integer, world 7 becomes 3 and level 40 becomes 10. The
// building with id 8 is dropped, which leaves a list of one.
TEST_F(GameServerTest, NumbersOutOfRangeAreClamped) {
    PostJson(
        "serviceupdatemyinfo?&userid=vic&currentcoin=-5&attack=99999999999&defendwarrior=900&attackwarrior=5"
        "&world=7&username=Vic",
        R"({"playerbuilding":[{"id":0,"level":40,"isDestroyed":0},{"id":8,"level":1}]})");
    const Json info = PostJson("servicegetmytowerinfo?&userid=vic");
    EXPECT_EQ(info["currentcoin"], 0);
    EXPECT_EQ(info["attack"], 2147483647);
    EXPECT_EQ(info["world"], 3);
    EXPECT_EQ(Levels(info["playerbuilding"]), (std::vector<int>{10}));
}

TEST_F(GameServerTest, OpponentsAreOtherPlayersWithABaseTheirOwnWorldFirst) {
    server->SeedPlayers(12, 5);
    // This player logs in but never uploads a base, so it is known to the server and must still be
    // left out of the opponents.
    PostJson("servicelogin?platform=ANDROID&gameid=3&deviceid=nobase&username=N&gcm=t");
    PostJson(
        "serviceupdatemyinfo?&userid=me&currentcoin=1&attack=1&defendwarrior=5&attackwarrior=5&world=2"
        "&username=Me",
        kBase);
    const Json answer = PostJson("servicegetotherplayernew?&userid=me");
    EXPECT_EQ(answer["status"], 1);
    const Json& players = answer["players"];
    ASSERT_EQ(players.size(), 9u);
    // Turns true at the first player from another world and stays true, so a later player from
    // world 2 fails the check. Worlds 2,2,1,3 pass, while 2,1,2 fails at the third player.
    bool otherWorldSeen = false;
    for (const Json& player : players) {
        EXPECT_NE(player["otheruserdeviceid"], "me");
        EXPECT_NE(player["otheruserdeviceid"], "nobase") << "a player without a base cannot be attacked";
        EXPECT_EQ(player["playerbuilding"].size(), 5u);
        if (player["world"] != 2) otherWorldSeen = true;
        EXPECT_FALSE(otherWorldSeen && player["world"] == 2) << "the asker's world comes first";
    }
}

TEST_F(GameServerTest, EventsKeepTheirRawQueryBodyAndCountry) {
    // The query below joins events with players, so the device needs a player row as well as an
    // event. The login stores one, and the country in the event's body then has to appear in that
    // row.
    PostJson("servicelogin?platform=ANDROID&gameid=3&deviceid=d1&username=N&gcm=t");
    const std::string body = R"({"country":"vn","powerlevel":1})";
    PostJson("savelogs?deviceid=d1&eventname=buy_gun&{nameitemid}=7&gunsku=a+b", body);
    EXPECT_EQ(server->Store().EventCount("d1"), 1);
    // The server's threads use the same connection, so its mutex is held while this test reads
    // through it directly.
    std::lock_guard lock(server->Store().Mutex());
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(server->Store().Connection(),
                       "SELECT e.query, e.body, p.country FROM events e JOIN players p USING(deviceid)", -1,
                       &row, nullptr);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                 "deviceid=d1&eventname=buy_gun&{nameitemid}=7&gunsku=a+b");
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)), body);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)), "vn");
    // The column texts belong to the statement and are gone once it is finalized, so this has to
    // follow the comparisons. SQLite also refuses to close a connection that still has open
    // statements.
    sqlite3_finalize(row);
}

TEST_F(GameServerTest, ARestartedServerKeepsItsData) {
    // The process id in the name keeps test runs that go on at the same time from sharing a
    // database.
    const auto file =
        std::filesystem::temp_directory_path() / ("crowdrun-gameserver-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(file);
    Start(file.string());
    UploadVictimBase();
    // Start shuts the first server down before it opens the file again, so the coins read next can
    // come only from disk.
    Start(file.string());
    EXPECT_EQ(PostJson("servicegetmytowerinfo?&userid=vic")["currentcoin"], 50000);
    // The server must let go of the database before its files are deleted. The two suffixes are
    // SQLite's write-ahead log and its shared memory file; removing one that does not exist is no
    // error.
    server.reset();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
}

TEST_F(GameServerTest, FiftyParallelWritesAllLand) {
    // Ten clients at once, as many as the listen queue of the server library takes without loss.
    std::vector<std::thread> writers;
    // Atomic because ten threads may raise it at once. It counts requests without any answer;
    // whether the events were stored is checked by the count at the end.
    std::atomic<int> failed{0};
    for (int client = 0; client < 10; ++client) {
        // The loop variable is captured by value, since it changes while the threads run. Each
        // thread makes its own HTTP client, so the requests really overlap instead of queuing on
        // one connection.
        writers.emplace_back([this, client, &failed] {
            httplib::Client own("127.0.0.1", server->Port());
            for (int n = 0; n < 5; ++n) {
                // Gives each request its own level from 0 to 49: thread 9 with n = 4 sends 9 * 5 +
                // 4 = 49.
                const std::string target =
                    "/orvi2/savelogs?deviceid=d1&eventname=win_level&level=" + std::to_string(client * 5 + n);
                if (!own.Post(target.c_str(), "{}", "application/x-www-form-urlencoded")) ++failed;
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(server->Store().EventCount("d1"), 50);
}

TEST_F(GameServerTest, FormBodiesAboveEightKilobytesAreTakenUpToTheCap) {
    // The 3000 letters stay as they are and the 3000 blanks grow to 9000 bytes, so about 12000
    // bytes go out for a text of about 6000. That is above the 8192 bytes cpp-httplib allows for
    // form bodies by default.
    std::string big(R"({"playerbuilding":[],"pad":")");
    big += std::string(3000, 'x') + std::string(3000, ' ') + "\"}";  // the blanks triple when encoded
    const auto taken = Post(
        "serviceupdatemyinfo?&userid=vic&currentcoin=1&attack=1&defendwarrior=5"
        "&attackwarrior=5&world=1",
        big);
    ASSERT_TRUE(taken);
    EXPECT_GT(engine::HttpClient::EscapeQueryValue(big).size(), 9000u);
    EXPECT_EQ(taken->status, 200);
    EXPECT_EQ(Json::parse(taken->body)["status"], 1);

    // 71680 letters need no escaping, so that is also the size sent. The answer must be 413, and
    // the event must not be stored from a part of the body.
    const auto refused = Post("savelogs?deviceid=d1&eventname=x", std::string(70 * 1024, 'a'));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 413);
    EXPECT_EQ(server->Store().EventCount("d1"), 0);
}

// Speaks over a bare socket because an HTTP client would add a Content-Length header by itself.
// The request has neither a length nor a transfer encoding, which in HTTP means no body, so a
// server that waited for one would stall until its read timeout.
TEST_F(GameServerTest, APostThatDeclaresNoBodyIsAnsweredAtOnce) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server->Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string request = "POST /orvi2/checkgiftcode HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(::send(sock, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    const auto started = std::chrono::steady_clock::now();
    // Filled with zeros and read with one byte to spare, so the text is terminated however much
    // arrives. The check needs just the status line at its start.
    char answer[512] = {};
    const ssize_t got = ::recv(sock, answer, sizeof answer - 1, 0);
    ::close(sock);
    EXPECT_GT(got, 0);
    EXPECT_TRUE(std::string(answer).starts_with("HTTP/1.1 200"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST_F(GameServerTest, EachFailureModeMisbehavesForItsCountThenTheRouteRecovers) {
    // A null body means that the answer's text is not compared.
    struct Case {
        FailMode mode;
        int status;
        const char* body;
    };
    const Case cases[] = {{FailMode::Http500, 500, nullptr},
                          {FailMode::NotJson, 200, "<html><body>Please sign in to the network</body></html>"},
                          {FailMode::Empty, 200, ""},
                          {FailMode::Null, 200, "null"}};
    // Install tracking is a GET under /api and the other routes are POSTs under /orvi2. Hiding
    // that here lets one loop cover them all.
    const auto send = [this](const std::string& route, const std::string& query) {
        if (route == "trackinginstall") return client->Get(("/api/trackinginstall?" + query).c_str());
        return Post(route + "?" + query, "{}");
    };
    // One query holds parameters for many routes. Some routes still lack a field and answer status
    // 0, which is enough here, since recovery is judged by getting a JSON object back.
    const std::string query = "deviceid=d1&eventname=e&userid=d1&package_name=p&idfa=abcd&gcm=t";
    for (const char* route : {"servicelogin", "serviceupdatemyinfo", "serviceupdateotherplayertower",
                              "servicegetotherplayernew", "getlistrevenge", "servicegetmytowerinfo",
                              "servicegcmid", "checkgiftcode", "savelogs", "trackinginstall"}) {
        for (const Case& c : cases) {
            // The failure covers two requests. The inner loop uses up both, so the third request
            // must get the route's real answer and the next mode starts with nothing left over.
            server->SetFailure(route, c.mode, 2);
            for (int n = 0; n < 2; ++n) {
                const auto result = send(route, query);
                ASSERT_TRUE(result);
                EXPECT_EQ(result->status, c.status) << route << " " << NameOf(c.mode);
                if (c.body) {
                    EXPECT_EQ(result->body, c.body);
                }
            }
            const auto recovered = send(route, query);
            ASSERT_TRUE(recovered);
            EXPECT_TRUE(Json::parse(recovered->body, nullptr, false).is_object())
                << route << " recovers after " << NameOf(c.mode);
        }
    }
    // Each of the four modes lets one savelogs request through after its two failures. The eight
    // replaced ones stored nothing, so 4 * 1 = 4 events remain.
    EXPECT_EQ(server->Store().EventCount("d1"), 4)
        << "only the answers that were not replaced stored anything";
    const auto journal = server->Journal();
    EXPECT_EQ(journal.front().mode, "Http500");
    EXPECT_EQ(journal.front().target, "/orvi2/servicelogin?" + query);
}

TEST_F(GameServerTest, DelayedAndHeldAnswersStoreFirstAndAnswerWhenLetGo) {
    server->SetFailure("savelogs", FailMode::Delay, 1, 0.2);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(PostJson("savelogs?deviceid=d1&eventname=e")["status"], 1);
    // The delay is 200 milliseconds and the limit 190, which leaves a little room for timer
    // rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(190));

    server->SetFailure("savelogs", FailMode::Hold, 1);
    // A held answer blocks its caller until Release, so the request runs on its own thread while
    // the test looks at the store.
    std::thread held([this] {
        httplib::Client own("127.0.0.1", server->Port());
        own.Post("/orvi2/savelogs?deviceid=d1&eventname=e", "", "application/x-www-form-urlencoded");
    });
    // Bounds the wait, so a server that never stores the event fails the next check instead of
    // hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server->Store().EventCount("d1") < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(server->Store().EventCount("d1"), 2) << "stored before the answer is held";
    // The journal has just the delayed request so far, since a held one is entered when its answer
    // goes out. The store already has both events.
    EXPECT_EQ(server->Journal().size(), 1u);
    // Must come before the join, which would otherwise wait for a thread that is itself waiting
    // for its answer.
    server->Release();
    held.join();
    EXPECT_EQ(server->Journal().size(), 2u);
    EXPECT_EQ(server->Journal()[1].mode, "Hold");
}

// A rule reads route=Mode, with seconds in brackets and a count after a colon where wanted.
// Without a count the result is -1. The refused texts are a missing mode, an empty route, an
// unknown mode, a count of zero, seconds that are no number, and a count with trailing text.
TEST(FailureRuleTest, ReadsRouteModeAndCount) {
    const auto delay = gameserver::ParseFailureRule("savelogs=Delay(1.5):3");
    ASSERT_TRUE(delay);
    EXPECT_EQ(delay->route, "savelogs");
    EXPECT_EQ(delay->mode, FailMode::Delay);
    EXPECT_DOUBLE_EQ(delay->seconds, 1.5);
    EXPECT_EQ(delay->count, 3);
    const auto always = gameserver::ParseFailureRule("servicelogin=Http500");
    ASSERT_TRUE(always);
    EXPECT_EQ(always->count, -1);
    for (const char* bad :
         {"savelogs", "=Hold", "savelogs=Slow", "savelogs=Hold:0", "savelogs=Delay(x)", "a=Null:2x"})
        EXPECT_FALSE(gameserver::ParseFailureRule(bad)) << bad;
}

}  // namespace

namespace {

// Plus becomes a blank and valid escapes are decoded in either case, while "%zz" and the cut-off
// "%4" stay as written. A query is split before it is decoded, so "d%2B1" gives "d+1". Empty
// pieces are skipped and the second userid is ignored, which leaves three keys.
TEST(QueryTest, DecodesFormTextAndSkipsEmptyPieces) {
    EXPECT_EQ(gameserver::DecodeForm("Ann+B%26C%3d%zz%4"), "Ann B&C=%zz%4");
    const gameserver::Query query =
        gameserver::ParseQuery("&userid=d%2B1&&flag&userid=second&{nameitemid}=7");
    EXPECT_EQ(query.at("userid"), "d+1") << "the first of a repeated key";
    EXPECT_EQ(query.at("flag"), "");
    EXPECT_EQ(query.at("{nameitemid}"), "7");
    EXPECT_EQ(query.size(), 3u);
}

}  // namespace
