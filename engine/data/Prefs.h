#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The preference store: typed int / 32-bit float / string values under string keys, kept in one
// SQLite file. Every Set is committed before it returns, so a process killed at any moment keeps
// every value whose Set had returned. Reads are served from an in-process copy of the table that
// every write updates, so they never touch SQLite.
// Keys and string values are arbitrary byte strings of any length (spaces, case, quotes, newlines).
// Main thread only: no method may be called from two threads at once.
class Prefs final {
public:
    // Opens (or creates) the store at `path`, creating missing parent folders, and proves it
    // writable with a committed write. Never fails: when the file is not a usable store (not a
    // database, damaged, read-only, locked by another connection, refusing writes) it logs one line
    // at error level and continues on a store beside it named "<stem>.fresh-<n>.db" (the first n
    // that is absent or is itself a usable store, so a later start resumes the same fallback),
    // leaving the bad file untouched. A new fallback starts from every value still readable in the
    // bad file. If no file can be used at all (or `path` is empty), it falls back to an in-memory
    // store; a new fallback that cannot be written is removed, so at most one is left.
    // Saved integers beyond 32 bits read as the nearest 32-bit value.
    [[nodiscard]] static std::unique_ptr<Prefs> OpenFile(const std::filesystem::path& path);

    // A store that lives only as long as the object; for tests.
    [[nodiscard]] static std::unique_ptr<Prefs> OpenInMemory();

    // "$XDG_DATA_HOME/crowdrun/prefs.db" when XDG_DATA_HOME is an absolute path, otherwise
    // "$HOME/.local/share/crowdrun/prefs.db". Reads the environment on each call.
    [[nodiscard]] static std::filesystem::path DefaultPath();

    // The process-wide store used by game code. When none is installed, installs an in-memory store
    // and logs that it did so. Ask each time instead of keeping the reference across frames.
    [[nodiscard]] static Prefs& Installed();

    // Replaces the process-wide store (the previous one is closed); nullptr uninstalls it.
    static void Install(std::unique_ptr<Prefs> store);

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The value under `key`, or `def` when the key is missing or holds another type.
    [[nodiscard]] int GetInt(std::string_view key, int def = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float def = 0) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view def = "") const;

    // Stores `value` under `key` (replacing a value of any type) and commits before returning.
    // A failed commit is tried once more; when that fails too, every value of the session moves to
    // a fresh store beside the file (as at open, or to memory when none can be made) and Trouble()
    // says so. The value reads back for the rest of the session in any case.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // True when `key` holds a value of any type.
    [[nodiscard]] bool HasKey(std::string_view key) const;

    // Removes `key` (no-op when missing), committed before returning.
    void DeleteKey(std::string_view key);

    // Removes every key, committed before returning.
    void DeleteAll();

    // The file this store writes to; empty for an in-memory store.
    [[nodiscard]] const std::filesystem::path& Path() const { return path; }

    // Empty while every write reached the file the store was opened on (or its fallback chosen at
    // open); otherwise one sentence on what happened and where the values went.
    [[nodiscard]] const std::string& Trouble() const { return trouble; }

private:
    using Value = std::variant<int, float, std::string>;

    // Lets the copy of the table be looked up by string_view without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        [[nodiscard]] size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Table = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    Prefs() = default;

    // Opens `target` (":memory:" when empty) as a store, or returns nullptr and sets `reason`.
    [[nodiscard]] static std::unique_ptr<Prefs> TryOpen(const std::filesystem::path& target,
                                                        std::string& reason);
    [[nodiscard]] bool Setup(bool inMemory, std::string& reason);
    [[nodiscard]] bool LoadTable(std::string& reason);
    // Reads every row it can into `rows`; false (and `reason`) when the scan stopped early.
    [[nodiscard]] static bool ReadRows(sqlite3* db, const std::filesystem::path& path, Table& rows,
                                       std::string& reason);
    [[nodiscard]] static std::optional<Value> ReadValue(sqlite3_stmt* select, const std::string& key,
                                                        const std::filesystem::path& path);
    // The rows still readable in a file that cannot be used as a store.
    [[nodiscard]] static Table ReadableRows(const std::filesystem::path& file);
    // The fallback store beside `bad` (see OpenFile) holding `rows` (only when new, or always with
    // `replace`, which first clears it); nullptr when none can be written.
    [[nodiscard]] static std::unique_ptr<Prefs> OpenFresh(const std::filesystem::path& bad, const Table& rows,
                                                          bool replace);
    // Writes `rows` in one transaction (after clearing the store with `replace`) and into the table.
    void CopyIn(const Table& rows, bool replace);
    [[nodiscard]] const Value* Find(std::string_view key) const;
    void Write(std::string_view key, Value value);
    [[nodiscard]] bool Persist(std::string_view key, const Value& value);
    // Runs `write`, once more when it fails, then moves the session to a fresh store.
    void Commit(const std::string& what, const std::function<bool()>& write);
    void MoveAway();
    // Runs a write statement to completion and resets it; false when SQLite refused it.
    [[nodiscard]] bool Step(sqlite3_stmt* statement);
    void ReportUnsaved(const std::string& what) const;

    std::filesystem::path path;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    Table table;
    std::string trouble;
};

}  // namespace engine
