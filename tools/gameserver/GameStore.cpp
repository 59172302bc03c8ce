/*
 * Keeps players, towers, raids and logs in SQLite and turns each request into a JSON answer.
 * Routes with required fields read them through Fields and refuse with status 0 before touching
 * the database; then they take the mutex and run prepared statements. Work that must succeed as a
 * whole sits in a Transaction, which rolls back on an early return. A raid is saved by
 * UpdateOtherPlayerTower, which lowers the victim's stock at once, and is reported to the victim
 * by the next Login. The seen columns are growing counters, not times, and give the order of
 * recency.
 */
#include "tools/gameserver/GameStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

namespace gameserver {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Tower ids run from 0 to 4. The raids table has one lost column per tower, so a change here also
// needs the schema and the statements on that table to change.
constexpr int kTowers = 5;
// Caps stored levels as well as the levels reported lost.
constexpr int kMaxTowerLevel = 10;
// Also the world assumed for an asking player who has no row yet.
constexpr int kMinWorld = 1;
constexpr int kMaxWorld = 3;
constexpr int kMaxWarriors = 50;
// Amounts are bound and read back as int, so the largest int is the natural ceiling.
constexpr int kMaxCoins = std::numeric_limits<int>::max();
// Opponents offered in one answer.
constexpr int kOpponents = 9;
// Raiders listed in one revenge answer.
constexpr int kRevengeEntries = 20;

// One prepared statement, finalized when it goes out of scope.
class Statement final {
public:
    // A statement that cannot be prepared is reported and left null; Step() then returns false and
    // Run() does nothing, so callers see it as having no rows.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "gameserver: %s: %s\n", sql, sqlite3_errmsg(db));
            stmt = nullptr;
        }
    }
    // Finalizing a null statement is a harmless no-op.
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& value) {
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text at once, which
        // matters because callers pass temporaries that are gone before the statement runs.
        sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, int value) {
        sqlite3_bind_int(stmt, index, value);
        return *this;
    }
    // True while a row is available.
    bool Step() { return stmt && sqlite3_step(stmt) == SQLITE_ROW; }
    // Runs a statement that returns no rows.
    void Run() {
        if (stmt) sqlite3_step(stmt);
    }
    // Columns count from 0, unlike the parameters of Bind.
    [[nodiscard]] int Int(int column) const { return sqlite3_column_int(stmt, column); }
    [[nodiscard]] std::string Text(int column) const {
        // A NULL column gives a null pointer and is read as "". The byte count is asked for after
        // the text, since fetching the text may convert the value.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                    : std::string();
    }

private:
    sqlite3_stmt* stmt = nullptr;
};

// Runs one or more statements separated by semicolons. An error is printed and not returned, so
// the caller carries on.
void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "gameserver: %s: %s\n", sql, error ? error : "?");
        // SQLite allocated the message, so it has to be released with SQLite's own function.
        sqlite3_free(error);
    }
}

// One transaction: committed when Commit is called, else rolled back.
class Transaction final {
public:
    // IMMEDIATE takes the write lock at the start. A route that reads first and writes later then
    // cannot be refused the lock halfway by another connection.
    explicit Transaction(sqlite3* db) : db(db) { Exec(db, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        // Reached on an early return. Statements declared after the transaction are destroyed
        // before it, so none is still open when the rollback runs.
        if (!done) Exec(db, "ROLLBACK");
    }
    void Commit() {
        Exec(db, "COMMIT");
        done = true;
    }

private:
    sqlite3* db;
    bool done = false;
};

// The common short answer: status 1 for success, status 0 with a message saying what was wrong.
Answer Result(int status, const std::string& message) {
    Answer answer;
    answer["message"] = message;
    answer["status"] = status;
    return answer;
}

// Reads the fields of a query; the first missing or malformed one is remembered.
class Fields final {
public:
    explicit Fields(const Query& query) : query(query) {}

    // A required, non-empty text.
    std::string Id(const std::string& key) {
        // A field that is present but empty fails just like a missing one, since Text gives "" for
        // both.
        std::string value = Text(key);
        if (value.empty()) Fail(key);
        return value;
    }
    // An optional text ("" when missing).
    std::string Text(const std::string& key) const {
        const auto it = query.find(key);
        return it == query.end() ? std::string() : it->second;
    }
    // A required decimal integer, clamped into [low, high].
    int Int(const std::string& key, int low, int high) {
        const auto it = query.find(key);
        if (it == query.end()) {
            Fail(key);
            // Only a placeholder: callers test ok() before they use any value.
            return low;
        }
        return Number(key, it->second, low, high);
    }
    // An optional decimal integer, `fallback` when missing.
    int Int(const std::string& key, int low, int high, int fallback) {
        const auto it = query.find(key);
        // The fallback covers a missing field only; one that is present and malformed still fails
        // the request.
        return it == query.end() ? fallback : Number(key, it->second, low, high);
    }

    [[nodiscard]] bool ok() const { return bad.empty(); }
    [[nodiscard]] Answer Failure() const { return Result(0, bad); }

private:
    // Out-of-range numbers are clamped, malformed ones refused. For coins, "5000000000" becomes
    // 2147483647 and "-3" becomes 0, while "12x", "+5" and a number too long for 64 bits fail.
    int Number(const std::string& key, const std::string& text, int low, int high) {
        long long value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, code] = std::from_chars(text.data(), end, value);
        if (text.empty() || code != std::errc() || ptr != end) {
            Fail(key);
            return low;
        }
        return static_cast<int>(std::clamp<long long>(value, low, high));
    }
    void Fail(const std::string& key) {
        // Keeps the first failure, so the order in which a route reads its fields decides which
        // one the client is told about.
        if (bad.empty()) bad = key;
    }

    // A reference, so a Fields object must not outlive its query.
    const Query& query;
    std::string bad;
};

// An integer field of a JSON object, clamped; `fallback` when missing or not an integer.
int JsonInt(const Json& object, const char* key, int low, int high, int fallback) {
    const auto it = object.find(key);
    // A value such as 3.5 or "3" is not an integer in JSON terms and gives the fallback instead of
    // being converted.
    if (it == object.end() || !it->is_number_integer()) return fallback;
    return static_cast<int>(std::clamp<long long>(it->get<long long>(), low, high));
}

// The body as a JSON object, or null when it is none.
Json ObjectOf(const std::string& body) {
    // The last argument turns exceptions off: unparsable text gives a discarded value, which is no
    // object and so becomes null like an array or a plain number.
    Json json = Json::parse(body, nullptr, false);
    return json.is_object() ? json : Json();
}

// The towers a record lists, by id 0-4: {level, lost or destroyed}; unknown ids are skipped.
struct TowerEntry {
    // Tells a tower listed at level 0 from one the record does not mention.
    bool present = false;
    int level = 0;
    // Holds the field the caller named: "isDestroyed" for a player's own base, "levellost" for a
    // raid.
    int extra = 0;
};
std::array<TowerEntry, kTowers> TowersOf(const Json& record, const char* extraKey) {
    std::array<TowerEntry, kTowers> towers{};
    const auto it = record.find("playerbuilding");
    if (it == record.end() || !it->is_array()) return towers;
    for (const Json& entry : *it) {
        if (!entry.is_object()) continue;
        // The range is one wider than the valid ids on both sides, so bad ids stay recognizable: 7
        // becomes 5 and -3 becomes -1, and both are skipped. Clamping to 0-4 would turn id 7 into
        // tower 4.
        const int id = JsonInt(entry, "id", -1, kTowers, -1);
        if (id < 0 || id >= kTowers) continue;
        // When an id is listed twice, the later entry wins.
        towers[id] = {true, JsonInt(entry, "level", 0, kMaxTowerLevel, 0),
                      JsonInt(entry, extraKey, 0, kMaxTowerLevel, 0)};
    }
    return towers;
}

}  // namespace

GameStore::GameStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite normally hands back a handle even when opening fails, and the message is read
        // from it; the handle is null only when it could not be allocated.
        std::fprintf(stderr, "gameserver: cannot open %s: %s\n", path.c_str(), db ? sqlite3_errmsg(db) : "?");
        // A failed open still leaves a handle to close. Setting db to null afterwards is what the
        // routes test before they answer "database".
        sqlite3_close_v2(db);
        db = nullptr;
        return;
    }
    // Waits up to 5000 ms for another connection's lock before a statement gives up.
    sqlite3_busy_timeout(db, 5000);
    // Write-ahead logging lets other connections read during a write. It needs a file, so the
    // in-memory database is left out.
    if (path != ":memory:") Exec(db, "PRAGMA journal_mode=WAL");
    CreateTables();
}

GameStore::~GameStore() {
    sqlite3_close_v2(db);
}

void GameStore::CreateTables() {
    // Existing tables are left as they are, so a reopened file keeps its rows but does not pick up
    // a changed column list. The defaults matter: Login and UpdateGcm insert players without
    // naming coins, warriors or world.
    Exec(
        db,
        "CREATE TABLE IF NOT EXISTS players(deviceid TEXT PRIMARY KEY, name TEXT NOT NULL DEFAULT '',"
        " platform TEXT NOT NULL DEFAULT '', gcm TEXT NOT NULL DEFAULT '', googleid TEXT NOT NULL DEFAULT '',"
        " gamecenterid TEXT NOT NULL DEFAULT '', fbid TEXT NOT NULL DEFAULT '', coins INTEGER NOT NULL "
        "DEFAULT 0,"
        " attack INTEGER NOT NULL DEFAULT 0, defendwarrior INTEGER NOT NULL DEFAULT 5,"
        " attackwarrior INTEGER NOT NULL DEFAULT 5, world INTEGER NOT NULL DEFAULT 1,"
        " base TEXT NOT NULL DEFAULT '', country TEXT NOT NULL DEFAULT '', seen INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS towers(deviceid TEXT NOT NULL, id INTEGER NOT NULL, level INTEGER NOT "
        "NULL,"
        " destroyed INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(deviceid, id));"
        "CREATE TABLE IF NOT EXISTS raids(id INTEGER PRIMARY KEY, victim TEXT NOT NULL, attacker TEXT NOT "
        "NULL,"
        " attackername TEXT NOT NULL, win INTEGER NOT NULL, coinlost INTEGER NOT NULL,"
        " defendlost INTEGER NOT NULL, lost0 INTEGER NOT NULL, lost1 INTEGER NOT NULL, lost2 INTEGER NOT "
        "NULL,"
        " lost3 INTEGER NOT NULL, lost4 INTEGER NOT NULL, delivered INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS revenge(victim TEXT NOT NULL, attacker TEXT NOT NULL, seen INTEGER NOT "
        "NULL,"
        " PRIMARY KEY(victim, attacker));"
        "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, deviceid TEXT NOT NULL,"
        " eventname TEXT NOT NULL, query TEXT NOT NULL, body TEXT NOT NULL, country TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS installs(id INTEGER PRIMARY KEY, package TEXT NOT NULL,"
        " idfa TEXT NOT NULL, country TEXT NOT NULL);");
}

// ---- reading a player back -----------------------------------------------------------------------

OrderedJson GameStore::Towers(const std::string& deviceid, bool withLost) {
    // Starts as an array so that a player without towers gives [] rather than null. Takes no lock
    // itself; the callers hold the mutex.
    OrderedJson towers = OrderedJson::array();
    Statement rows(db, "SELECT id, level FROM towers WHERE deviceid = ?1 ORDER BY id");
    rows.Bind(1, deviceid);
    while (rows.Step()) {
        OrderedJson tower;
        tower["id"] = rows.Int(0);
        tower["level"] = rows.Int(1);
        // Zero here; Login puts in the real losses afterwards.
        if (withLost) tower["levellost"] = 0;
        towers.push_back(tower);
    }
    return towers;
}

// Builds the answer shared by Login and GetMyTowerInfo, and expects the mutex to be held. The loss
// fields start at zero and only Login fills them.
Answer GameStore::PlayerBase(const std::string& deviceid) {
    Statement player(db, "SELECT coins, attack, world FROM players WHERE deviceid = ?1");
    player.Bind(1, deviceid);
    if (!player.Step()) return Result(0, "userid");
    Answer answer;
    answer["status"] = 1;
    answer["message"] = "ok";
    answer["currentcoin"] = player.Int(0);
    answer["defendwarriorlost"] = 0;
    answer["coinlost"] = 0;
    answer["attack"] = player.Int(1);
    answer["world"] = player.Int(2);
    answer["playerbuilding"] = Towers(deviceid, true);
    answer["listattack"] = OrderedJson::array();
    return answer;
}

// ---- routes ---------------------------------------------------------------------------------------

Answer GameStore::Login(const Query& query) {
    Fields fields(query);
    const std::string deviceid = fields.Id("deviceid");
    if (!fields.ok() || !db) return fields.ok() ? Result(0, "database") : fields.Failure();
    std::lock_guard lock(mutex);
    // Reading the pending raids and marking them delivered belong together: a rollback leaves them
    // pending for the next login, and a commit means they are not reported again.
    Transaction transaction(db);
    // An empty name or account id keeps the stored one, while platform and gcm are overwritten
    // even when empty. The new seen is one above the highest so far: if that is 7, this player
    // gets 8.
    Statement upsert(
        db,
        "INSERT INTO players(deviceid, name, platform, gcm, googleid, gamecenterid, fbid, seen)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, (SELECT COALESCE(MAX(seen), 0) + 1 FROM players))"
        " ON CONFLICT(deviceid) DO UPDATE SET"
        " name = CASE WHEN excluded.name = '' THEN name ELSE excluded.name END,"
        " platform = excluded.platform, gcm = excluded.gcm,"
        " googleid = CASE WHEN excluded.googleid = '' THEN googleid ELSE excluded.googleid END,"
        " gamecenterid = CASE WHEN excluded.gamecenterid = '' THEN gamecenterid"
        " ELSE excluded.gamecenterid END,"
        " fbid = CASE WHEN excluded.fbid = '' THEN fbid ELSE excluded.fbid END, seen = excluded.seen");
    upsert.Bind(1, deviceid)
        .Bind(2, fields.Text("username"))
        .Bind(3, fields.Text("platform"))
        .Bind(4, fields.Text("gcm"))
        .Bind(5, fields.Text("googleid"))
        .Bind(6, fields.Text("gamecenterid"))
        .Bind(7, fields.Text("fbid"))
        .Run();

    // Read after the upsert, so a first login finds its own fresh row.
    Answer answer = PlayerBase(deviceid);
    std::array<int, kTowers> lost{};
    int coinlost = 0;
    int defendlost = 0;
    OrderedJson attacks = OrderedJson::array();
    Statement raids(
        db,
        "SELECT attacker, attackername, win, coinlost, defendlost, lost0, lost1, lost2, lost3, lost4"
        " FROM raids WHERE victim = ?1 AND delivered = 0 ORDER BY id");
    raids.Bind(1, deviceid);
    while (raids.Step()) {
        OrderedJson attack;
        attack["deviceid"] = raids.Text(0);
        attack["name"] = raids.Text(1);
        // There is no separate user id; the device id serves as both.
        attack["userid"] = raids.Text(0);
        attack["type"] = raids.Int(2);
        attacks.push_back(attack);
        coinlost += raids.Int(3);
        defendlost += raids.Int(4);
        // Columns 5 to 9 are lost0 to lost4, in tower order.
        for (int i = 0; i < kTowers; ++i)
            lost[i] += raids.Int(5 + i);
    }
    // Uses the same condition as the query above. With the mutex and the write lock held no raid
    // can slip in between, so exactly the summed rows are marked.
    Statement delivered(db, "UPDATE raids SET delivered = 1 WHERE victim = ?1 AND delivered = 0");
    delivered.Bind(1, deviceid).Run();
    transaction.Commit();

    // The stored coins, defenders and levels were already lowered when each raid was saved; these
    // totals only tell the client what it lost.
    answer["coinlost"] = coinlost;
    // Several raids can add up past the limit: 30 and 30 defenders lost are reported as 50.
    answer["defendwarriorlost"] = std::min(defendlost, kMaxWarriors);
    for (auto& tower : answer["playerbuilding"]) {
        const int id = tower["id"].get<int>();
        // Three raids of 4 levels each would sum to 12 and are reported as 10. The id test guards
        // the array index.
        if (id >= 0 && id < kTowers) tower["levellost"] = std::min(lost[id], kMaxTowerLevel);
    }
    answer["listattack"] = attacks;
    return answer;
}

// The player's own report replaces the stored numbers outright. Fields and body are checked before
// the lock, so a bad request changes nothing.
Answer GameStore::UpdateMyInfo(const Query& query, const std::string& body) {
    Fields fields(query);
    const std::string userid = fields.Id("userid");
    const int coins = fields.Int("currentcoin", 0, kMaxCoins);
    const int attack = fields.Int("attack", 0, kMaxCoins);
    const int defenders = fields.Int("defendwarrior", 0, kMaxWarriors);
    const int attackers = fields.Int("attackwarrior", 0, kMaxWarriors);
    const int world = fields.Int("world", kMinWorld, kMaxWorld);
    if (!fields.ok()) return fields.Failure();
    const Json record = ObjectOf(body);
    if (record.is_null()) return Result(0, "body");
    if (!db) return Result(0, "database");
    std::lock_guard lock(mutex);
    Transaction transaction(db);
    Statement upsert(
        db,
        "INSERT INTO players(deviceid, name, coins, attack, defendwarrior, attackwarrior, world, base,"
        " seen) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, (SELECT COALESCE(MAX(seen), 0) + 1 FROM players))"
        " ON CONFLICT(deviceid) DO UPDATE SET"
        " name = CASE WHEN excluded.name = '' THEN name ELSE excluded.name END,"
        " coins = excluded.coins, attack = excluded.attack, defendwarrior = excluded.defendwarrior,"
        " attackwarrior = excluded.attackwarrior, world = excluded.world, base = excluded.base,"
        " seen = excluded.seen");
    // The body is kept as received next to the values taken from it; an empty username leaves the
    // stored name alone.
    upsert.Bind(1, userid)
        .Bind(2, fields.Text("username"))
        .Bind(3, coins)
        .Bind(4, attack)
        .Bind(5, defenders)
        .Bind(6, attackers)
        .Bind(7, world)
        .Bind(8, body)
        .Run();
    const auto towers = TowersOf(record, "isDestroyed");
    for (int id = 0; id < kTowers; ++id) {
        // A tower the record does not list keeps its stored row.
        if (!towers[id].present) continue;
        Statement tower(db,
                        "INSERT INTO towers(deviceid, id, level, destroyed) VALUES(?1, ?2, ?3, ?4)"
                        " ON CONFLICT(deviceid, id) DO UPDATE SET level = excluded.level,"
                        " destroyed = excluded.destroyed");
        // The reader allows the flag values up to 10, so it is cut down to 0 or 1 here.
        tower.Bind(1, userid)
            .Bind(2, id)
            .Bind(3, towers[id].level)
            .Bind(4, std::min(towers[id].extra, 1))
            .Run();
    }
    transaction.Commit();
    return Result(1, "ok");
}

// Applies a raid to the victim, then stores it for the victim's next login and for the revenge
// list. What the client claims is limited by what the victim really has, and the limited amounts
// are what gets recorded.
Answer GameStore::UpdateOtherPlayerTower(const Query& query, const std::string& body) {
    Fields fields(query);
    const std::string attacker = fields.Id("userid");
    const std::string victim = fields.Id("otheruserid");
    const int defendlostAsked = fields.Int("otherdefendwarriorlost", 0, kMaxWarriors, 0);
    const std::string winner = fields.Text("useridwin");
    if (!fields.ok()) return fields.Failure();
    // A bot has no base on the server.
    if (victim == "0") return Result(1, "bot");
    const Json record = ObjectOf(body);
    if (record.is_null()) return Result(0, "body");
    if (!db) return Result(0, "database");
    std::lock_guard lock(mutex);
    Transaction transaction(db);
    Statement victimRow(db, "SELECT coins, defendwarrior FROM players WHERE deviceid = ?1");
    victimRow.Bind(1, victim);
    // An unknown victim ends the route here, and the open transaction is rolled back.
    if (!victimRow.Step()) return Result(0, "otheruserid");
    const int coins = victimRow.Int(0);
    const int defenders = victimRow.Int(1);
    // A claim of 500 against 300 coins takes 300, so the balance cannot fall below zero. The
    // defenders on the next line work the same way.
    const int coinlost = std::min(JsonInt(record, "coinlost", 0, kMaxCoins, 0), coins);
    const int defendlost = std::min(defendlostAsked, defenders);
    // A power below zero is no power: the stored one stays.
    const int attackAfter = JsonInt(record, "attack", -1, kMaxCoins, -1);

    std::array<int, kTowers> lost{};
    const auto towers = TowersOf(record, "levellost");
    for (int id = 0; id < kTowers; ++id) {
        if (!towers[id].present || towers[id].extra == 0) continue;
        Statement level(db, "SELECT level FROM towers WHERE deviceid = ?1 AND id = ?2");
        level.Bind(1, victim).Bind(2, id);
        // A tower the victim never stored cannot lose levels, and its loss stays 0 in the raid.
        if (!level.Step()) continue;
        // A claim of 5 levels on a level 3 tower counts as 3 and leaves it at 0.
        lost[id] = std::min(towers[id].extra, level.Int(0));
        // Any counted loss marks the tower destroyed, even when levels remain.
        Statement lower(
            db, "UPDATE towers SET level = level - ?3, destroyed = 1 WHERE deviceid = ?1 AND id = ?2");
        lower.Bind(1, victim).Bind(2, id).Bind(3, lost[id]).Run();
    }
    // Parameter 4 appears twice in the text but is bound once; a negative value means that the
    // stored attack stays.
    Statement player(db,
                     "UPDATE players SET coins = coins - ?2, defendwarrior = defendwarrior - ?3,"
                     " attack = CASE WHEN ?4 < 0 THEN attack ELSE ?4 END WHERE deviceid = ?1");
    player.Bind(1, victim).Bind(2, coinlost).Bind(3, defendlost).Bind(4, attackAfter).Run();

    Statement name(db, "SELECT name FROM players WHERE deviceid = ?1");
    name.Bind(1, attacker);
    // The name is copied into the raid, so a later rename does not alter it. An attacker without a
    // row is recorded with an empty name.
    const std::string attackerName = name.Step() ? name.Text(0) : std::string();
    Statement raid(
        db,
        "INSERT INTO raids(victim, attacker, attackername, win, coinlost, defendlost, lost0, lost1,"
        " lost2, lost3, lost4) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    // Without a useridwin field the winner is "", which differs from the attacker, so the raid
    // counts as not won.
    raid.Bind(1, victim).Bind(2, attacker).Bind(3, attackerName).Bind(4, winner == attacker ? 1 : 0);
    raid.Bind(5, coinlost).Bind(6, defendlost);
    // Parameters 7 to 11 are lost0 to lost4.
    for (int id = 0; id < kTowers; ++id)
        raid.Bind(7 + id, lost[id]);
    raid.Run();
    // There is one row per pair of victim and attacker; another raid only renews its seen value
    // and so moves the attacker to the top. Unlike raids, these rows are not used up by a login.
    Statement revenge(db,
                      "INSERT INTO revenge(victim, attacker, seen) VALUES(?1, ?2,"
                      " (SELECT COALESCE(MAX(seen), 0) + 1 FROM revenge))"
                      " ON CONFLICT(victim, attacker) DO UPDATE SET seen = excluded.seen");
    revenge.Bind(1, victim).Bind(2, attacker).Run();
    transaction.Commit();
    return Result(1, "ok");
}

Answer GameStore::GetOtherPlayers(const Query& query) {
    Fields fields(query);
    const std::string userid = fields.Id("userid");
    if (!fields.ok()) return fields.Failure();
    if (!db) return Result(0, "database");
    std::lock_guard lock(mutex);
    Statement world(db, "SELECT world FROM players WHERE deviceid = ?1");
    world.Bind(1, userid);
    // A player not stored yet is matched as if in the first world.
    const int ownWorld = world.Step() ? world.Int(0) : kMinWorld;
    // Players without towers, such as those who have only logged in, are left out. Those of the
    // asker's world come first, then the most recently seen; other worlds fill up the remaining
    // places, and the device id settles ties.
    Statement rows(db,
                   "SELECT deviceid, name, coins, attack, world, defendwarrior, country FROM players p"
                   " WHERE deviceid <> ?1 AND EXISTS(SELECT 1 FROM towers t WHERE t.deviceid = p.deviceid)"
                   " ORDER BY (world = ?2) DESC, seen DESC, deviceid LIMIT ?3");
    rows.Bind(1, userid).Bind(2, ownWorld).Bind(3, kOpponents);
    OrderedJson players = OrderedJson::array();
    while (rows.Step()) {
        OrderedJson player;
        player["status"] = 1;
        player["message"] = "";
        player["currentcoin"] = rows.Int(2);
        player["defendwarriorlost"] = 0;
        player["coinlost"] = 0;
        player["attack"] = rows.Int(3);
        player["world"] = rows.Int(4);
        // Runs a second statement on the same connection while the outer one is still open, which
        // SQLite allows.
        player["playerbuilding"] = Towers(rows.Text(0), true);
        player["listattack"] = OrderedJson::array();
        // The device id goes out under both id fields, since it is the player's only identity
        // here.
        player["otheruserid"] = rows.Text(0);
        player["otherusername"] = rows.Text(1);
        player["otheruserdeviceid"] = rows.Text(0);
        player["defendwarrior"] = rows.Int(5);
        player["countrycode"] = rows.Text(6);
        player["type"] = 0;
        players.push_back(player);
    }
    Answer answer;
    answer["players"] = players;
    answer["status"] = 1;
    answer["message"] = "ok";
    return answer;
}

Answer GameStore::GetRevengeList(const Query& query) {
    Fields fields(query);
    const std::string userid = fields.Id("userid");
    if (!fields.ok()) return fields.Failure();
    if (!db) return Result(0, "database");
    std::lock_guard lock(mutex);
    // The join shows each raider's present state, not the one at the time of the raid, and drops
    // raiders who have no player row.
    Statement rows(db,
                   "SELECT p.deviceid, p.name, p.attack, p.coins, p.world, p.country, p.defendwarrior"
                   " FROM revenge r JOIN players p ON p.deviceid = r.attacker WHERE r.victim = ?1"
                   " ORDER BY r.seen DESC LIMIT ?2");
    rows.Bind(1, userid).Bind(2, kRevengeEntries);
    OrderedJson raiders = OrderedJson::array();
    while (rows.Step()) {
        OrderedJson raider;
        raider["name"] = rows.Text(1);
        raider["deviceid"] = rows.Text(0);
        raider["userid"] = rows.Text(0);
        raider["type"] = 0;
        raider["attack"] = rows.Int(2);
        raider["coin"] = rows.Int(3);
        raider["world"] = rows.Int(4);
        raider["countrycode"] = rows.Text(5);
        raider["defendwarrior"] = rows.Int(6);
        raider["playerbuilding"] = Towers(rows.Text(0), true);
        raiders.push_back(raider);
    }
    Answer answer;
    answer["listattack"] = raiders;
    answer["status"] = 1;
    return answer;
}

Answer GameStore::GetMyTowerInfo(const Query& query) {
    Fields fields(query);
    const std::string userid = fields.Id("userid");
    if (!fields.ok()) return fields.Failure();
    if (!db) return Result(0, "database");
    std::lock_guard lock(mutex);
    // For a player not stored this is the status 0 answer with the message "userid"; no row is
    // created.
    return PlayerBase(userid);
}

Answer GameStore::UpdateGcm(const Query& query) {
    Fields fields(query);
    const std::string userid = fields.Id("userid");
    const std::string gcm = fields.Id("gcm");
    if (!fields.ok()) return fields.Failure();
    if (!db) return Result(0, "database");
    std::lock_guard lock(mutex);
    // A new token does not touch seen, so it does not move the player up in the opponent list; a
    // row created here starts at 0, behind the others. A single statement is atomic by itself, so
    // no Transaction is opened.
    Statement upsert(db,
                     "INSERT INTO players(deviceid, platform, gcm) VALUES(?1, ?2, ?3)"
                     " ON CONFLICT(deviceid) DO UPDATE SET gcm = excluded.gcm, platform = excluded.platform");
    upsert.Bind(1, userid).Bind(2, fields.Text("platform")).Bind(3, gcm).Run();
    return Result(1, "ok");
}

// Answers without looking at the query or the database, so it takes no lock; the rewards go out as
// an empty array.
Answer GameStore::CheckGiftCode(const Query& /*query*/) {
    Answer answer;
    answer["message"] = "invalid code";
    answer["rewards"] = OrderedJson::array();
    answer["status"] = 0;
    return answer;
}

Answer GameStore::SaveLog(const Query& query, const std::string& rawQuery, const std::string& body) {
    Fields fields(query);
    const std::string deviceid = fields.Id("deviceid");
    const std::string eventname = fields.Id("eventname");
    if (!fields.ok()) return fields.Failure();
    if (!db) return Result(0, "database");
    // A body that is not a JSON object does not fail the request: the event is still stored with
    // its text, only without a country.
    const Json snapshot = ObjectOf(body);
    std::string country;
    if (snapshot.is_object() && snapshot.contains("country") && snapshot["country"].is_string())
        country = snapshot["country"].get<std::string>();
    std::lock_guard lock(mutex);
    Transaction transaction(db);
    Statement insert(
        db, "INSERT INTO events(deviceid, eventname, query, body, country) VALUES(?1, ?2, ?3, ?4, ?5)");
    insert.Bind(1, deviceid).Bind(2, eventname).Bind(3, rawQuery).Bind(4, body).Bind(5, country).Run();
    // An event without a country must not erase the known one, which the opponent and revenge
    // lists show. If the device has no player row, the update simply matches nothing.
    if (!country.empty()) {
        Statement player(db, "UPDATE players SET country = ?2 WHERE deviceid = ?1");
        player.Bind(1, deviceid).Bind(2, country).Run();
    }
    transaction.Commit();
    return Result(1, "ok");
}

Answer GameStore::TrackInstall(const Query& query) {
    Fields fields(query);
    const std::string package = fields.Id("package_name");
    const std::string idfa = fields.Id("idfa");
    if (!fields.ok()) return fields.Failure();
    if (!db) return Result(0, "database");
    std::lock_guard lock(mutex);
    // Adds a row per call, so repeated reports of one device are all kept.
    Statement insert(db, "INSERT INTO installs(package, idfa, country) VALUES(?1, ?2, ?3)");
    insert.Bind(1, package).Bind(2, idfa).Bind(3, fields.Text("country")).Run();
    return Result(1, "ok");
}

// ---- seeding and counts ---------------------------------------------------------------------------

void GameStore::SeedPlayers(int count, std::uint32_t seed) {
    static constexpr std::array<const char*, 12> kNames = {"Mira", "Tomas", "Kenji", "Lena", "Omar", "Sofia",
                                                           "Ivan", "Aiko",  "Pablo", "Nora", "Ravi", "Elif"};
    static constexpr std::array<const char*, 8> kCountries = {"us", "vn", "br", "de", "jp", "in", "mx", "tr"};
    if (!db) return;
    // The generator starts from the given seed, so the same arguments produce the same players
    // again.
    std::mt19937 random(seed);
    const auto draw = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::lock_guard lock(mutex);
    Transaction transaction(db);
    for (int n = 0; n < count; ++n) {
        // Seed 7 gives "seed-7-0", "seed-7-1" and so on. Seeding again with the same number
        // therefore replaces these players instead of adding more.
        const std::string id = "seed-" + std::to_string(seed) + "-" + std::to_string(n);
        Statement player(
            db,
            "INSERT OR REPLACE INTO players(deviceid, name, platform, coins, attack, defendwarrior,"
            " attackwarrior, world, country, seen) VALUES(?1, ?2, 'ANDROID', ?3, ?4, ?5, 5, ?6, ?7,"
            " (SELECT COALESCE(MAX(seen), 0) + 1 FROM players))");
        // Names repeat after twelve, so player 12 is called Mira again, and one draw in four puts
        // a player in world 2. The draws run in the order of the chain, so adding one in the
        // middle changes every later value for a given seed.
        player.Bind(1, id)
            .Bind(2, std::string(kNames[static_cast<size_t>(n) % kNames.size()]))
            .Bind(3, draw(1000, 49999))
            .Bind(4, draw(400, 6000))
            .Bind(5, draw(5, 29))
            .Bind(6, draw(0, 3) == 0 ? 2 : 1)
            .Bind(7, std::string(kCountries[static_cast<size_t>(draw(0, kCountries.size() - 1))]))
            .Run();
        // GetOtherPlayers offers only players who have towers, so each bot gets all five.
        for (int tower = 0; tower < kTowers; ++tower) {
            Statement row(
                db, "INSERT OR REPLACE INTO towers(deviceid, id, level, destroyed) VALUES(?1, ?2, ?3, 0)");
            row.Bind(1, id).Bind(2, tower).Bind(3, draw(1, 9)).Run();
        }
    }
    transaction.Commit();
}

int GameStore::EventCount(const std::string& deviceid) {
    if (!db) return 0;
    std::lock_guard lock(mutex);
    Statement count(db, "SELECT COUNT(*) FROM events WHERE deviceid = ?1");
    count.Bind(1, deviceid);
    // A query that yields no row counts as zero events.
    return count.Step() ? count.Int(0) : 0;
}

bool GameStore::Empty() {
    if (!db) return true;
    std::lock_guard lock(mutex);
    Statement count(db, "SELECT COUNT(*) FROM players");
    // A database that is missing or cannot be queried also counts as empty.
    return !count.Step() || count.Int(0) == 0;
}

}  // namespace gameserver
