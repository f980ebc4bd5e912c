// The headless frame: Runtime::Step over a world of N live objects, each with one component whose Update
// adds to a counter, side by side with the floor, a plain loop calling the same Update through the same
// virtual call on the same components. N = 0 is the frame's own cost (clock, phases, routines, fixed
// steps, end of frame). Every operator new of the program is counted ("allocs/frame"). The last lines
// are the ratios of the medians, as "ratio: <what> = <number>".
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_frame && ./build-rel/bench/bench_frame --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//
// `bench_frame --exit` returns at once: with hyperfine it is the program that links the same libraries,
// against which the game's start-up is measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "bench/support/Allocations.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Subsystem.h"

namespace {

struct Spinner : engine::Component {
    int64_t turns = 0;
    void Update() override { ++turns; }
};

// A subsystem in every phase, doing nothing: the cost of walking the phases.
class Idle : public engine::Subsystem {
  public:
    Idle()
        : Subsystem("Idle", {engine::FramePhase::AfterUpdate, engine::FramePhase::FixedStep,
                             engine::FramePhase::Tweens, engine::FramePhase::Late}) {}
};

std::vector<Spinner*> MakeWorld(int64_t n) {
    std::vector<Spinner*> spinners;
    for (int64_t i = 0; i < n; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Spinner");
        spinners.push_back(static_cast<Spinner*>(go->AddComponent(std::make_unique<Spinner>())));
    }
    return spinners;
}

void Clear(const std::vector<Spinner*>& spinners) {
    for (Spinner* s : spinners) engine::DestroyImmediate(&s->GetGameObject());
    engine::Runtime::Current().Step(0);
}

void BM_Frame(benchmark::State& state) {
    engine::Runtime& runtime = engine::Runtime::Current();
    auto& idle = runtime.Add(std::make_unique<Idle>());
    const std::vector<Spinner*> spinners = MakeWorld(state.range(0));
    for (int i = 0; i < 3; ++i) runtime.Step(1.0f / 60);  // Start, first growth of the lists
    const size_t before = bench_support::Allocations();
    for (auto _ : state) runtime.Step(1.0f / 60);
    state.counters["allocs/frame"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(state.iterations());
    Clear(spinners);
    runtime.Remove(idle);
}

void BM_PlainUpdates(benchmark::State& state) {
    const std::vector<Spinner*> spinners = MakeWorld(state.range(0));
    std::vector<engine::Component*> components(spinners.begin(), spinners.end());
    for (auto _ : state) {
        benchmark::DoNotOptimize(components.data());
        for (engine::Component* c : components) c->Update();
        benchmark::ClobberMemory();
    }
    Clear(spinners);
}

BENCHMARK(BM_Frame)->Arg(0)->Arg(100)->Arg(1000);
BENCHMARK(BM_PlainUpdates)->Arg(0)->Arg(100)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--exit") == 0) return 0;
    engine::Runtime runtime;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    for (const char* n : {"100", "1000"}) {
        const double frame = reporter.Median(std::string("BM_Frame/") + n);
        const double plain = reporter.Median(std::string("BM_PlainUpdates/") + n);
        if (frame > 0 && plain > 0)
            std::printf("ratio: frame / plain Update loop at %s = %.2f\n", n, frame / plain);
    }
    if (const double empty = reporter.Median("BM_Frame/0"); empty > 0)
        std::printf("empty frame: %.1f ns\n", empty);
    benchmark::Shutdown();
    return 0;
}
