// The JSON line that scour tables prints for one row of a wide table (100,000 columns), side by side
// with inserting the fields one by one by name (ordered_json's operator[], which compares each name
// with every name before it). Both build the same object and dump it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "app/Subcommands.h"
#include "game/tables/D2TableMgr.h"

namespace {

const scour::TableMap& WideTable(int columns) {
    static std::map<int, scour::TableMap> tables;
    auto it = tables.find(columns);
    if (it != tables.end()) return it->second;
    std::string notes, names, row;
    for (int i = 0; i < columns; ++i) {
        const char* tab = i + 1 < columns ? "\t" : "\n";
        notes += "n" + std::to_string(i) + tab;
        names += "F" + std::to_string(i) + tab;
        row += (i == 0 ? std::string("k") : std::to_string(i % 7)) + tab;
    }
    return tables[columns] = scour::D2TableMgr::LoadTableByText("wide", notes + names + row, 2, 3);
}

std::string Dump(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void BM_RowLine(benchmark::State& state) {
    const auto& [key, row] = WideTable(static_cast<int>(state.range(0))).At(0);
    for (auto _ : state) benchmark::DoNotOptimize(Dump(app::TableRowJson(key, row)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RowLineByName(benchmark::State& state) {
    const auto& [key, row] = WideTable(static_cast<int>(state.range(0))).At(0);
    for (auto _ : state) {
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        const auto& n = row.Names();
        const auto& v = row.Values();
        for (size_t i = 0; i < n.size(); ++i) fields[n[i]] = v[i];
        benchmark::DoNotOptimize(Dump({{"row", key}, {"fields", std::move(fields)}}));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_RowLine)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowLineByName)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keeps the last value of each benchmark (by name) to print the ratios at the end.
class Ratios : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                ms[r.run_name.str()] = r.GetAdjustedRealTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Ratios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* cols : {"10000", "100000"}) {
        const double linear = reporter.ms[std::string("BM_RowLine/") + cols];
        const double byName = reporter.ms[std::string("BM_RowLineByName/") + cols + "/iterations:1"];
        if (linear > 0 && byName > 0)
            std::printf("ratio: by-name insert / row line, %s columns = %.1f\n", cols, byName / linear);
    }
    benchmark::Shutdown();
    return 0;
}
