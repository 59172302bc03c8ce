#include "engine/data/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/util/Log.h"

namespace engine {
namespace {

// Type tags stored beside each value, so a read of another type gives the caller's default.
enum class Kind : int { Int = 1, Float = 2, String = 3 };

// How long a statement waits for another connection's lock before giving up. Long enough to ride
// out a checkpoint by a second reader, short enough that a file held by another process is
// reported at start instead of freezing it.
constexpr int kBusyTimeoutMs = 200;

// How many "<stem>.fresh-<n>.db" names are tried beside a bad file before falling back to memory.
constexpr int kMaxFreshStores = 16;

// A row written and removed in one committed transaction at open: a store that can be read but not
// written (a damaged file, a read-only file, a trigger that refuses writes, a full disk) is found
// at once instead of losing every later write.
constexpr const char* kWriteCheck =
    "BEGIN IMMEDIATE;"
    "INSERT OR REPLACE INTO prefs(key, type, value) VALUES('crowdrun.write-check', 3, '');"
    "DELETE FROM prefs WHERE key = 'crowdrun.write-check';"
    "COMMIT;";

// WAL with synchronous=NORMAL: a commit is complete once its frames are written to the -wal file
// with write(), which hands them to the operating system. A SIGKILL ends the process but not the
// kernel, so the written frames reach the file and the next open replays them; only a power loss
// or kernel crash can drop the last commits, which this store does not promise to survive. FULL
// would add an fsync per write for no gain against a killed process.
// `value` is declared without a type so SQLite applies no affinity: a string "123" stays text.
constexpr const char* kSchema =
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";

std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool Exec(sqlite3* db, const char* sql, std::string& reason) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    reason = DbError(db);
    return false;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** statement, std::string& reason) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK)
        return true;
    reason = DbError(db);
    return false;
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return {text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

std::filesystem::path FreshPath(const std::filesystem::path& bad, int n) {
    auto name = bad.stem().string() + ".fresh-" + std::to_string(n) + ".db";
    return bad.parent_path() / name;
}

}  // namespace

std::unique_ptr<Prefs> Prefs::OpenFile(const std::filesystem::path& path) {
    if (path.empty()) {
        Log::Debug("prefs: no file path given; values are kept in memory only");
        return OpenInMemory();
    }
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    std::string reason;
    if (auto store = TryOpen(path, reason)) return store;
    const Table rows = ReadableRows(path);
    auto store = OpenFresh(path, rows, false);
    Log::Error("prefs: cannot write " + path.string() + " (" + reason + "; " + std::to_string(rows.size()) +
               " values could still be read from it); the game continues on " +
               (store ? store->path.string() : std::string("memory only")) + " and leaves the file as it is");
    if (store) return store;
    store = OpenInMemory();
    store->CopyIn(rows, false);
    store->trouble =
        "the save file " + path.string() + " cannot be written (" + reason + "); nothing of this run is kept";
    return store;
}

std::unique_ptr<Prefs> Prefs::OpenFresh(const std::filesystem::path& bad, const Table& rows, bool replace) {
    for (int n = 1; n <= kMaxFreshStores; ++n) {
        const auto fresh = FreshPath(bad, n);
        std::error_code error;
        const bool existed = std::filesystem::exists(fresh, error);
        std::string reason;
        auto store = TryOpen(fresh, reason);
        if (store) {
            // A fallback left by an earlier start already holds what was read then and all since.
            if (!existed || replace) store->CopyIn(rows, replace);
            return store;
        }
        if (!existed) {
            // A new file that cannot be written means the folder or the disk is at fault: stop
            // here rather than leave one more broken file per name.
            for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                std::filesystem::remove(fresh.string() + suffix, error);
            return nullptr;
        }
    }
    return nullptr;
}

void Prefs::CopyIn(const Table& rows, bool replace) {
    std::string ignored;
    (void)Exec(db, "BEGIN", ignored);
    if (replace && !Step(removeAll)) Log::Debug("prefs: could not clear " + path.string());
    for (const auto& [key, value] : rows) {
        if (!Persist(key, value)) Log::Debug("prefs: could not copy \"" + key + "\" to " + path.string());
        table[key] = value;
    }
    std::string reason;
    if (!Exec(db, "COMMIT", reason)) Log::Debug("prefs: could not copy the values to " + path.string());
}

std::unique_ptr<Prefs> Prefs::OpenInMemory() {
    std::string reason;
    auto store = TryOpen({}, reason);
    // An in-memory database fails only when memory is exhausted.
    assert(store && "in-memory SQLite database could not be opened");
    return store;
}

std::filesystem::path Prefs::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "crowdrun" / "prefs.db";
    }
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home ? home : "";
    return base / ".local" / "share" / "crowdrun" / "prefs.db";
}

namespace {
std::unique_ptr<Prefs>& InstalledStore() {
    static std::unique_ptr<Prefs> store;
    return store;
}
}  // namespace

Prefs& Prefs::Installed() {
    auto& store = InstalledStore();
    if (!store) {
        Log::Debug("prefs: no store installed; using an in-memory store");
        store = OpenInMemory();
    }
    return *store;
}

void Prefs::Install(std::unique_ptr<Prefs> store) {
    InstalledStore() = std::move(store);
}

Prefs::~Prefs() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_finalize(removeAll);
    sqlite3_close_v2(db);
}

std::unique_ptr<Prefs> Prefs::TryOpen(const std::filesystem::path& target, std::string& reason) {
    std::unique_ptr<Prefs> store(new Prefs());
    const bool inMemory = target.empty();
    store->path = target;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const std::string name = inMemory ? ":memory:" : target.string();
    if (sqlite3_open_v2(name.c_str(), &store->db, flags, nullptr) != SQLITE_OK) {
        reason = DbError(store->db);
        return nullptr;
    }
    if (!store->Setup(inMemory, reason)) return nullptr;
    return store;
}

bool Prefs::Setup(bool inMemory, std::string& reason) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!inMemory) {
        // Reading the header here is what reports a file that is not a database.
        if (!Exec(db, "PRAGMA journal_mode=WAL;", reason)) return false;
    }
    if (!Exec(db, kSchema, reason)) return false;
    if (!Prepare(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &upsert, reason))
        return false;
    if (!Prepare(db, "DELETE FROM prefs WHERE key = ?1", &remove, reason)) return false;
    if (!Prepare(db, "DELETE FROM prefs", &removeAll, reason)) return false;
    if (!LoadTable(reason)) return false;
    if (!inMemory && !Exec(db, kWriteCheck, reason)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

bool Prefs::LoadTable(std::string& reason) {
    return ReadRows(db, path, table, reason);
}

bool Prefs::ReadRows(sqlite3* db, const std::filesystem::path& path, Table& rows, std::string& reason) {
    sqlite3_stmt* select = nullptr;
    if (!Prepare(db, "SELECT key, type, value FROM prefs", &select, reason)) return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key(ColumnText(select, 0));
        if (auto value = ReadValue(select, key, path)) rows[std::move(key)] = std::move(*value);
    }
    if (rc != SQLITE_DONE) reason = DbError(db);
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

std::optional<Prefs::Value> Prefs::ReadValue(sqlite3_stmt* select, const std::string& key,
                                             const std::filesystem::path& path) {
    const auto kind = static_cast<Kind>(sqlite3_column_int(select, 1));
    const int stored = sqlite3_column_type(select, 2);
    if (kind == Kind::Int && stored == SQLITE_INTEGER) {
        const std::int64_t wide = sqlite3_column_int64(select, 2);
        const auto narrow = static_cast<std::int64_t>(
            std::clamp<std::int64_t>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        if (narrow != wide)
            Log::Debug("prefs: " + path.string() + ": key \"" + key + "\" holds " + std::to_string(wide) +
                       ", beyond 32 bits; read as " + std::to_string(narrow));
        return Value(static_cast<int>(narrow));
    }
    if (kind == Kind::Float && stored == SQLITE_INTEGER)
        return Value(std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(select, 2))));
    // Text saved as a blob by another writer is still the same bytes.
    if (kind == Kind::String && (stored == SQLITE_TEXT || stored == SQLITE_BLOB)) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, 2));
        return Value(
            std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 2))));
    }
    Log::Debug("prefs: " + path.string() + ": key \"" + key + "\" has an unreadable value; ignored");
    return std::nullopt;
}

Prefs::Table Prefs::ReadableRows(const std::filesystem::path& file) {
    Table rows;
    // Read-only first (sees the latest commits in the WAL); a file that cannot even be opened so
    // (its folder is read-only, say) is read as it stands on disk.
    for (const std::string& name : {file.string(), "file:" + file.string() + "?immutable=1"}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            std::string reason;
            const bool whole = ReadRows(db, file, rows, reason);
            sqlite3_close_v2(db);
            if (whole || !rows.empty()) return rows;
        } else {
            sqlite3_close_v2(db);
        }
    }
    return rows;
}

const Prefs::Value* Prefs::Find(std::string_view key) const {
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

int Prefs::GetInt(std::string_view key, int def) const {
    const auto* value = Find(key);
    const auto* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : def;
}

float Prefs::GetFloat(std::string_view key, float def) const {
    const auto* value = Find(key);
    const auto* number = value ? std::get_if<float>(value) : nullptr;
    return number ? *number : def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) const {
    const auto* value = Find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(def);
}

bool Prefs::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void Prefs::SetInt(std::string_view key, int value) {
    Write(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    Write(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

void Prefs::Write(std::string_view key, Value value) {
    auto it = table.find(key);
    if (it != table.end()) {
        it->second = std::move(value);
    } else {
        it = table.emplace(std::string(key), std::move(value)).first;
    }
    const Value& saved = it->second;
    Commit("write of \"" + std::string(key) + "\"", [&] { return Persist(key, saved); });
}

bool Prefs::Persist(std::string_view key, const Value& value) {
    BindText(upsert, 1, key);
    if (const auto* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert, 2, static_cast<int>(Kind::Int));
        sqlite3_bind_int(upsert, 3, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        // Stored as its bit pattern: SQLite turns a NaN REAL into NULL, and bits round-trip every float.
        sqlite3_bind_int(upsert, 2, static_cast<int>(Kind::Float));
        sqlite3_bind_int64(upsert, 3, std::bit_cast<uint32_t>(*real));
    } else {
        sqlite3_bind_int(upsert, 2, static_cast<int>(Kind::String));
        BindText(upsert, 3, std::get<std::string>(value));
    }
    return Step(upsert);
}

void Prefs::DeleteKey(std::string_view key) {
    if (auto it = table.find(key); it != table.end()) table.erase(it);
    Commit("delete of \"" + std::string(key) + "\"", [&] {
        BindText(remove, 1, key);
        return Step(remove);
    });
}

void Prefs::DeleteAll() {
    table.clear();
    Commit("delete of every key", [&] { return Step(removeAll); });
}

void Prefs::Commit(const std::string& what, const std::function<bool()>& write) {
    if (write() || write()) return;
    ReportUnsaved(what);
    MoveAway();
}

void Prefs::MoveAway() {
    const std::string reason = DbError(db);
    std::unique_ptr<Prefs> fresh = path.empty() ? nullptr : OpenFresh(path, table, true);
    if (!fresh) {
        fresh = OpenInMemory();
        fresh->CopyIn(table, false);
    }
    const std::string where = fresh->path.empty() ? std::string("memory only") : fresh->path.string();
    trouble = "the save file " + (path.empty() ? std::string("in memory") : path.string()) +
              " stopped taking writes (" + reason + "); this run's values moved to " + where;
    Log::Error("prefs: " + trouble);
    std::swap(db, fresh->db);
    std::swap(upsert, fresh->upsert);
    std::swap(remove, fresh->remove);
    std::swap(removeAll, fresh->removeAll);
    std::swap(path, fresh->path);
    // `fresh` now holds the old connection and closes it.
}

bool Prefs::Step(sqlite3_stmt* statement) {
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

void Prefs::ReportUnsaved(const std::string& what) const {
    Log::Debug("prefs: " + what + " in " + path.string() + " was not saved (" + DbError(db) + ")");
}

}  // namespace engine
