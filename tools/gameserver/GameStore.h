#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace gameserver {

// The query of one request, decoded: key to value (a repeated key keeps its first value).
using Query = std::map<std::string, std::string>;

// What a route answers: a JSON record (status 1 success, 0 with the faulty field as message).
using Answer = nlohmann::ordered_json;

// The game server's data on SQLite: players with their bases and towers, raids waiting for their
// victim's next login, revenge lists, the event log and install reports. One connection used under a
// mutex, one transaction per operation; a file database runs in WAL mode, ":memory:" keeps nothing.
// Every value comes in as a bound parameter; numbers are clamped into the game's ranges. Thread-safe.
class GameStore final {
public:
    // Opens (creating when missing) the database at `path`.
    explicit GameStore(const std::string& path);
    ~GameStore();
    GameStore(const GameStore&) = delete;
    GameStore& operator=(const GameStore&) = delete;

    // False when the database could not be opened; every operation then answers status 0.
    [[nodiscard]] bool ok() const { return db != nullptr; }

    // Creates or updates the player of "deviceid" and hands over the raids suffered since the last
    // login, summed (they are marked delivered in the same transaction).
    Answer Login(const Query& query);
    // Stores the player's base: counts from the query, towers from the base record `body`.
    Answer UpdateMyInfo(const Query& query, const std::string& body);
    // Applies a conquest to the victim "otheruserid" (its stored base lowered by the record `body`,
    // a raid and a revenge entry added); the bot "0" stores nothing.
    Answer UpdateOtherPlayerTower(const Query& query, const std::string& body);
    // Up to nine other players with a base, those of the asker's world first.
    Answer GetOtherPlayers(const Query& query);
    // The players who raided "userid", most recent first.
    Answer GetRevengeList(const Query& query);
    // The base the server holds for "userid", raids left waiting.
    Answer GetMyTowerInfo(const Query& query);
    // Stores the push token "gcm" of "userid".
    Answer UpdateGcm(const Query& query);
    // Gift codes: none is valid.
    Answer CheckGiftCode(const Query& query);
    // Stores one event: the raw query, the decoded body and the body's "country".
    Answer SaveLog(const Query& query, const std::string& rawQuery, const std::string& body);
    // Stores one install report.
    Answer TrackInstall(const Query& query);

    // Adds `count` bot players with bases (ids "seed-<seed>-<n>"), drawn from `seed`.
    void SeedPlayers(int count, std::uint32_t seed);
    // Events held for `deviceid`.
    [[nodiscard]] int EventCount(const std::string& deviceid);
    // Whether the store holds no player yet.
    [[nodiscard]] bool Empty();

    // The SQL connection, for tests that read the tables. Lock `Mutex()` while using it.
    [[nodiscard]] sqlite3* Connection() const { return db; }
    [[nodiscard]] std::mutex& Mutex() { return mutex; }

private:
    void CreateTables();
    Answer PlayerBase(const std::string& deviceid);
    nlohmann::ordered_json Towers(const std::string& deviceid, bool withLost);

    sqlite3* db = nullptr;
    std::mutex mutex;
};

}  // namespace gameserver
