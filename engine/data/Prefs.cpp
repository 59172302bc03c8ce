#include "engine/data/Prefs.h"

#include <sqlite3.h>

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>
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
    for (int n = 1; n <= kMaxFreshStores; ++n) {
        auto fresh = FreshPath(path, n);
        std::string freshReason;
        if (auto store = TryOpen(fresh, freshReason)) {
            Log::Debug("prefs: cannot use " + path.string() + " (" + reason + "); the game continues on " +
                       fresh.string() + " and leaves the file as it is");
            return store;
        }
    }
    Log::Debug("prefs: cannot use " + path.string() + " (" + reason +
               ") nor a fresh store beside it; values are kept in memory only");
    return OpenInMemory();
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
    // A write lock taken and released at once: a file another connection holds locked is reported
    // now rather than on the first Set.
    if (!inMemory && !Exec(db, "BEGIN IMMEDIATE; COMMIT;", reason)) return false;
    if (!Prepare(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &upsert, reason))
        return false;
    if (!Prepare(db, "DELETE FROM prefs WHERE key = ?1", &remove, reason)) return false;
    if (!Prepare(db, "DELETE FROM prefs", &removeAll, reason)) return false;
    return LoadTable(reason);
}

bool Prefs::LoadTable(std::string& reason) {
    sqlite3_stmt* select = nullptr;
    if (!Prepare(db, "SELECT key, type, value FROM prefs", &select, reason)) return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key(ColumnText(select, 0));
        const auto kind = static_cast<Kind>(sqlite3_column_int(select, 1));
        const bool integer = sqlite3_column_type(select, 2) == SQLITE_INTEGER;
        if (kind == Kind::Int && integer) {
            table[std::move(key)] = static_cast<int>(sqlite3_column_int64(select, 2));
        } else if (kind == Kind::Float && integer) {
            const auto bits = static_cast<uint32_t>(sqlite3_column_int64(select, 2));
            table[std::move(key)] = std::bit_cast<float>(bits);
        } else if (kind == Kind::String && sqlite3_column_type(select, 2) == SQLITE_TEXT) {
            table[std::move(key)] = std::string(ColumnText(select, 2));
        } else {
            Log::Debug("prefs: " + path.string() + ": key \"" + key + "\" has an unreadable value; ignored");
        }
    }
    if (rc != SQLITE_DONE) reason = DbError(db);
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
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
    if (!Step(upsert)) ReportUnsaved("write of \"" + std::string(key) + "\"");
    auto it = table.find(key);
    if (it != table.end()) {
        it->second = std::move(value);
    } else {
        table.emplace(std::string(key), std::move(value));
    }
}

void Prefs::DeleteKey(std::string_view key) {
    BindText(remove, 1, key);
    if (!Step(remove)) ReportUnsaved("delete of \"" + std::string(key) + "\"");
    if (auto it = table.find(key); it != table.end()) table.erase(it);
}

void Prefs::DeleteAll() {
    if (!Step(removeAll)) ReportUnsaved("delete of every key");
    table.clear();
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
