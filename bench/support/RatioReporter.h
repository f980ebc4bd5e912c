#pragma once
// The console table of Google Benchmark, plus the median real time of every run by name ("BM_Send/10",
// or "BM_Step" for a run without arguments), so that a bench can print its ratios as its last lines:
//
//   bench_support::RatioReporter reporter;
//   benchmark::RunSpecifiedBenchmarks(&reporter);
//   bench_support::PrintRatio(reporter, "copying bus / Send at 100", "BM_CopyingBus/100", "BM_Send/100");
//
// prints "ratio: copying bus / Send at 100 = 1.17". The median aggregate is used when the run has
// repetitions, else the median of the iterations' samples.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            if (r.run_type == Run::RT_Iteration)
                samples[name].push_back(r.GetAdjustedRealTime());
            else if (r.aggregate_name == "median")
                medians[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Time per iteration in the benchmark's unit; 0 when it did not run.
    double Median(const std::string& name) const {
        if (auto it = medians.find(name); it != medians.end()) return it->second;
        auto it = samples.find(name);
        if (it == samples.end() || it->second.empty()) return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }

  private:
    std::map<std::string, std::vector<double>> samples;
    std::map<std::string, double> medians;
};

inline void PrintRatio(const RatioReporter& reporter, const std::string& what, const std::string& numerator,
                       const std::string& denominator) {
    const double n = reporter.Median(numerator), d = reporter.Median(denominator);
    if (n > 0 && d > 0) std::printf("ratio: %s = %.2f\n", what.c_str(), n / d);
}

}  // namespace bench_support
