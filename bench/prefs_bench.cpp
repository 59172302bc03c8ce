// engine::Prefs SetInt / GetInt against the same statements run directly on SQLite, on a temporary
// file in WAL mode with synchronous=NORMAL, over 1000 distinct keys. After the runs it prints the
// ratio of Prefs time to raw SQLite time for each operation.
//
// Writes cost the same as raw SQLite (the store adds a hash-map update to one committed statement);
// reads are served from the store's in-process copy and are far cheaper than a SELECT.
//
// One run (RelWithDebInfo, g++ 12, 15-core machine shared with other builds, /tmp on disk):
//   SetInt  Prefs ~17.6 us (~91 k/s)   raw SQLite ~19.4 us (~87 k/s)   ratio ~0.9 (noise: equal)
//   GetInt  Prefs ~26 ns   (~38 M/s)   raw SQLite ~3.1 us  (~320 k/s)  ratio ~0.01

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/data/Prefs.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 1000;

const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> made;
        for (int i = 0; i < kKeys; ++i)
            made.push_back("Level Progress " + std::to_string(i));
        return made;
    }();
    return keys;
}

// A fresh database path in its own folder, removed when the benchmark ends.
class TempFile {
public:
    explicit TempFile(const std::string& name)
        : dir(fs::temp_directory_path() / ("crowdrun-bench-" + std::to_string(getpid()) + "-" + name)) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~TempFile() { fs::remove_all(dir); }
    [[nodiscard]] fs::path Path() const { return dir / "prefs.db"; }

private:
    fs::path dir;
};

// The store's schema and statements, driven by hand.
class RawSqlite {
public:
    explicit RawSqlite(const fs::path& file) {
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                     " value) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                           &upsert, nullptr);
        sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &select, nullptr);
    }
    ~RawSqlite() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }

    void SetInt(const std::string& key, int value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 1);
        sqlite3_bind_int(upsert, 3, value);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    }

    int GetInt(const std::string& key, int def) {
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int value = def;
        if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int(select, 0) == 1) {
            value = sqlite3_column_int(select, 1);
        }
        sqlite3_reset(select);
        return value;
    }

private:
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
};

void BM_PrefsSetInt(benchmark::State& state) {
    TempFile file("prefs-set");
    auto prefs = engine::Prefs::OpenFile(file.Path());
    int i = 0;
    for (auto _ : state) {
        prefs->SetInt(Keys()[i % kKeys], i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RawSqliteSetInt(benchmark::State& state) {
    TempFile file("raw-set");
    RawSqlite raw(file.Path());
    int i = 0;
    for (auto _ : state) {
        raw.SetInt(Keys()[i % kKeys], i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PrefsGetInt(benchmark::State& state) {
    TempFile file("prefs-get");
    auto prefs = engine::Prefs::OpenFile(file.Path());
    for (int k = 0; k < kKeys; ++k)
        prefs->SetInt(Keys()[k], k);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(prefs->GetInt(Keys()[i % kKeys], -1));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RawSqliteGetInt(benchmark::State& state) {
    TempFile file("raw-get");
    RawSqlite raw(file.Path());
    for (int k = 0; k < kKeys; ++k)
        raw.SetInt(Keys()[k], k);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.GetInt(Keys()[i % kKeys], -1));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PrefsSetInt);
BENCHMARK(BM_RawSqliteSetInt);
BENCHMARK(BM_PrefsGetInt);
BENCHMARK(BM_RawSqliteGetInt);

// Prints the console table as usual and remembers each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const char* what, const std::string& ours, const std::string& raw) const {
        const auto a = nanoseconds.find(ours);
        const auto b = nanoseconds.find(raw);
        if (a == nanoseconds.end() || b == nanoseconds.end() || b->second <= 0) return;
        std::printf("%s: Prefs time / raw SQLite time = %.2f\n", what, a->second / b->second);
    }

private:
    std::map<std::string, double> nanoseconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("SetInt", "BM_PrefsSetInt", "BM_RawSqliteSetInt");
    reporter.PrintRatio("GetInt", "BM_PrefsGetInt", "BM_RawSqliteGetInt");
    benchmark::Shutdown();
    return 0;
}
