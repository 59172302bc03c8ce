// crowdrun-server: the local game server, until interrupted.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/gameserver/GameServer.h"

namespace {

// Parses the options, starts the server, applies the failure rules, puts bots into an empty
// database and prints the base URL, then sleeps until a signal sets this flag.
std::atomic<bool> interrupted{false};

// Only stores the flag, since little else is allowed in a signal handler; main sees it and
// returns, which destroys the server normally.
void OnSignal(int) {
    interrupted = true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"crowdrun-server: the game's local game server"};
    gameserver::GameServer::Options options;
    options.port = 18080;
    options.database = "gameserver.db";
    std::vector<std::string> failures;
    int seedPlayers = 12;
    cli.add_option("--port", options.port, "port on 127.0.0.1 (0: any free port)")
        ->check(CLI::Range(0, 65535));
    cli.add_option("--db", options.database, "SQLite database file (\":memory:\" keeps nothing)");
    cli.add_option("--journal", options.journalPath, "file that gets one line per answered request");
    cli.add_option("--fail", failures, "ROUTE=MODE[:N]: Http500, NotJson, Empty, Null, Delay(S) or Hold");
    cli.add_option("--seed-players", seedPlayers, "bots with bases added to a new database")
        ->check(CLI::NonNegativeNumber);
    // Returns from main on --help or a rejected value, before any database is opened.
    CLI11_PARSE(cli, argc, argv);

    gameserver::GameServer server(options);
    if (!server.ok()) {
        std::fprintf(stderr, "crowdrun-server: cannot serve on 127.0.0.1:%d with %s\n", options.port,
                     options.database.c_str());
        return 1;
    }
    for (const std::string& text : failures) {
        // Rules are parsed before seeding, so a bad one exits with 2 and adds no bots.
        const auto rule = gameserver::ParseFailureRule(text);
        if (!rule) {
            std::fprintf(stderr, "crowdrun-server: bad --fail %s\n", text.c_str());
            return 2;
        }
        server.SetFailure(*rule);
    }
    // A database that already has players is left as it is; the fixed seed 1 goes with every
    // seeding.
    if (server.Store().Empty()) server.SeedPlayers(seedPlayers, 1);
    std::printf("crowdrun-server: %s\n", server.BaseUrl().c_str());
    // Piped stdout is usually fully buffered, so without the flush a waiting script would not see
    // the URL.
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!interrupted)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
