// One write of one key, the way the game stores its values (one transaction per write): through the
// preference store, side by side with a bare prepared SQLite upsert in the same journal settings
// (WAL, synchronous=NORMAL) and with the rollback journal at synchronous=FULL.
//
//   bench_prefs --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//   (the files go to a fresh folder under $TMPDIR, else /tmp)
//
// At the end it prints the throughput ratios: store / bare WAL+NORMAL (the wrapper's cost; aim >= 0.9)
// and store / bare DELETE+FULL. BM_StoreLocked writes while another connection holds the file's write
// lock (the writes are kept back in memory): its time per write beside the free file's, and the
// longest single write (a frame must not wait on the store for more than a few milliseconds).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

// A fresh database file for one benchmark.
std::filesystem::path FreshFile(const std::string& name) {
    auto file = Folder() / (name + ".sqlite3");
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(file.string() + suffix);
    return file;
}

void BM_Store(benchmark::State& state) {
    engine::PreferenceStore store(FreshFile("store"));
    if (store.InMemory()) state.SkipWithError("the store fell back to memory");
    int32_t i = 0;
    for (auto _ : state) {
        if (!store.SetInt("level", ++i)) state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StoreLocked(benchmark::State& state) {
    const auto file = FreshFile("locked");
    engine::PreferenceStore store(file);
    if (store.InMemory()) state.SkipWithError("the store fell back to memory");
    store.SetInt("level", 0);
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        state.SkipWithError("cannot hold the lock");
    int32_t i = 0;
    double longest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (store.SetInt("level", ++i)) state.SkipWithError("a write went through the lock");
        longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["longest_ms"] = longest;
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.Save();
    state.SetItemsProcessed(state.iterations());
}

// The straightforward reference: the same table and upsert, prepared once, nothing around it.
void RawUpsert(benchmark::State& state, const char* name, const char* journal, const char* sync) {
    sqlite3* db = nullptr;
    sqlite3_open(FreshFile(name).c_str(), &db);
    sqlite3_exec(db, (std::string("PRAGMA journal_mode=") + journal).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, (std::string("PRAGMA synchronous=") + sync).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY, type TEXT NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &upsert, nullptr);
    int32_t i = 0;
    for (auto _ : state) {
        sqlite3_bind_text(upsert, 1, "level", 5, SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 3, ++i);
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}

void BM_RawWalNormal(benchmark::State& state) {
    RawUpsert(state, "wal_normal", "WAL", "NORMAL");
}
void BM_RawDeleteFull(benchmark::State& state) {
    RawUpsert(state, "delete_full", "DELETE", "FULL");
}

BENCHMARK(BM_Store)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_StoreLocked)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_RawWalNormal)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_RawDeleteFull)->MinTime(1.0)->UseRealTime();

// Prints the usual table, then the ratios from the mean time per write of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            auto& t = times[r.run_name.function_name];
            t.first += r.GetAdjustedRealTime();
            t.second += 1;
            if (auto c = r.counters.find("longest_ms"); c != r.counters.end())
                longestLocked = std::max(longestLocked, static_cast<double>(c->second));
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto mean = [&](const char* name) {
            auto it = times.find(name);
            return it == times.end() ? 0.0 : it->second.first / it->second.second;
        };
        double store = mean("BM_Store"), wal = mean("BM_RawWalNormal"), full = mean("BM_RawDeleteFull");
        if (store <= 0) return;
        std::printf("\nwrites per second: store %.0f, bare WAL+NORMAL %.0f, bare DELETE+FULL %.0f\n",
                    1e9 / store, wal > 0 ? 1e9 / wal : 0.0, full > 0 ? 1e9 / full : 0.0);
        if (wal > 0) std::printf("store / bare WAL+NORMAL throughput: %.3f\n", wal / store);
        if (full > 0) std::printf("store / bare DELETE+FULL throughput: %.2f\n", full / store);
        if (double locked = mean("BM_StoreLocked"); locked > 0)
            std::printf("write to a locked file / to a free one, time per write: %.3f; longest single write "
                        "to the locked file: %.2f ms\n",
                        locked / store, longestLocked);
    }

  private:
    std::map<std::string, std::pair<double, int>> times;  // summed time per write (ns), runs
    double longestLocked = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::Log::SetLevel(engine::LogLevel::Warning);

    std::string pattern = (std::filesystem::temp_directory_path() / "scour-bench-prefs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    Folder() = pattern;
    std::printf("database files in %s\n", pattern.c_str());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
