// The design-table text stage on a generated table of about 50 MB, side by side with a
// straightforward getline-and-split parser that builds the same result (rows in file order, a key
// index, one field-name -> trimmed-cell map per row). Prints MB/s of each and their ratio.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/tables/D2TableMgr.h"

namespace {

// Built on the first call and shared by reference afterwards. main calls it before the benchmarks
// run, so generating the text stays out of their timing.
const std::string& Table() {
    static const std::string text = [] {
        const char* kinds[] = {"None", "Gold", "Task"};
        const char* words[] = {"sponge", "kettle", "mop",    "shovel", "spray",
                               "bucket", "golden", "rubber", "steel"};
        std::string t;
        // Room beyond the loop's limit: rows stop once the text reaches 50 << 20 = 52,428,800
        // bytes, so the last row fits without a reallocation.
        t.reserve(52u << 20);
        t += "Item id\tName\tUnlocked by\tParam\tDescription\tPrice\tWeight\tTags\n";
        t += "ItemId\tName\tUnLockType\tParam\tDesc\tPrice\tWeight\tTags\n";
        // A fixed seed makes the rows repeatable from run to run; the unsigned arithmetic wraps at
        // 32 bits by definition.
        uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (int id = 1; t.size() < (50u << 20); ++id) {
            t += std::to_string(id);
            t += '\t';
            t += words[next() % 9];
            t += ' ';
            t += words[next() % 9];
            t += '\t';
            t += kinds[next() % 3];
            t += '\t';
            t += std::to_string(next() % 100000);
            t += "\tCosts {0} gold, a ";
            t += words[next() % 9];
            t += " for the ";
            t += words[next() % 9];
            t += " room\t";
            t += std::to_string(next() % 5000);
            t += '\t';
            t += std::to_string(next() % 1000) + "." + std::to_string(next() % 100);
            // The blanks around this cell give both parsers something to trim.
            t += "\t ";
            t += words[next() % 9];
            t += ';';
            t += words[next() % 9];
            t += " \n";
        }
        return t;
    }();
    return text;
}

// --- the peer: what one would write first ---

std::string TrimCopy(const std::string& s) {
    // For " a b " the first kept index is 1 and the last is 3, so substr(1, 3) gives "a b"; inner
    // blanks stay.
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, '\t')) cells.push_back(cell);
    // getline reports no empty cell after a final tab: "a\t" yields just "a", so the second, empty
    // cell is added here.
    if (!line.empty() && line.back() == '\t') cells.emplace_back();
    return cells;
}

struct SimpleTable {
    std::vector<std::pair<std::string, std::unordered_map<std::string, std::string>>> rows;
    // First cell of a row, untrimmed, to its position in rows.
    std::unordered_map<std::string, size_t> index;
};

SimpleTable GetlineParse(const std::string& text) {
    SimpleTable table;
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> fields;
    int number = 0;
    while (std::getline(in, line)) {
        // Empty lines are dropped before counting, while lines of blanks alone are counted and
        // then dropped, so they still shift which line is number 2.
        if (line.empty()) continue;
        ++number;
        if (TrimCopy(line).empty()) continue;
        if (number == 2) {
            for (const auto& c : SplitTabs(line)) fields.push_back(TrimCopy(c));
            continue;
        }
        if (number < 3) continue;
        std::vector<std::string> cells = SplitTabs(line);
        // A lone cell under a header of several fields is not a row. cells[0] below exists because
        // the line is known to hold a non-blank character.
        if (cells.size() < 2 && cells.size() < fields.size()) continue;
        // The first row with a key wins; later duplicates are ignored.
        if (table.index.count(cells[0])) continue;
        std::unordered_map<std::string, std::string> row;
        // Short rows are padded with empty strings and cells beyond the header are ignored.
        for (size_t i = 0; i < fields.size(); ++i)
            row[fields[i]] = i < cells.size() ? TrimCopy(cells[i]) : "";
        // Taken before the append, so size() is the position the new row is about to get: 0 for
        // the first.
        table.index.emplace(cells[0], table.rows.size());
        table.rows.emplace_back(cells[0], std::move(row));
    }
    return table;
}

void BM_TextStage(benchmark::State& state) {
    const std::string& text = Table();
    size_t rows = 0;
    for (auto _ : state) {
        // The table is destroyed at the end of each iteration, so freeing it is part of the time,
        // here and in BM_GetlineSplit alike.
        scour::TableMap t = scour::D2TableMgr::LoadTableByText("bench", text, 2, 3);
        rows = t.Size();
        benchmark::DoNotOptimize(t);
    }
    state.counters["rows"] = static_cast<double>(rows);
    // From this total the library derives the bytes_per_second counter that RatioReporter looks up
    // by name.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_GetlineSplit(benchmark::State& state) {
    const std::string& text = Table();
    size_t rows = 0;
    for (auto _ : state) {
        SimpleTable t = GetlineParse(text);
        rows = t.rows.size();
        benchmark::DoNotOptimize(t);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

BENCHMARK(BM_TextStage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GetlineSplit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the console output and remembers each benchmark's bytes per second (every repetition) for
// the ratio, which compares medians.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colour codes are left out when the output goes to a file or a pipe.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Aggregates such as mean and stddev also arrive here; letting them in would mix them
            // with the measured samples.
            if (r.run_type != Run::RT_Iteration) continue;
            auto it = r.counters.find("bytes_per_second");
            // function_name carries no suffix for the MinTime setting, so main can look rates up
            // by the plain function name.
            if (it != r.counters.end()) rates[r.run_name.function_name].push_back(it->second);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Sorts a copy, leaving the samples in run order. Three samples give v[1], four give the mean
    // of v[1] and v[2]; 0 means that nothing was recorded under the name.
    double Median(const std::string& name) const {
        auto it = rates.find(name);
        if (it == rates.end() || it->second.empty()) return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    std::map<std::string, std::vector<double>> rates;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("table: %.1f MB\n", static_cast<double>(Table().size()) / 1e6);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.Median("BM_TextStage");
    const double peer = reporter.Median("BM_GetlineSplit");
    std::printf("median: text stage %.1f MB/s, getline-and-split %.1f MB/s\n", ours / 1e6, peer / 1e6);
    // A benchmark excluded by a command-line filter has median 0, so the ratio is left out instead
    // of dividing by zero.
    if (ours > 0 && peer > 0) std::printf("text stage / getline-and-split: %.2fx\n", ours / peer);
    benchmark::Shutdown();
    return 0;
}
