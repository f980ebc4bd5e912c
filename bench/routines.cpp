// The routine scheduler's frame step and host stops, each side by side with a peer in the same run.
//
// - FrameWaits: one frame of 1,000 routines that each wait a frame in a loop (the peer).
// - RoutineWaits: one frame of the same 1,000 frame-waiting routines plus 1,000 routines that each
//   wait on one of them (`co_await handle`): 1,000 routine waits in flight.
// - FrameWakes / RoutineWakes: 1,000 pairs in which B waits one frame and ends. In RoutineWakes A
//   awaits B (`co_await CoOneFrame()`), so every frame each B's end wakes its A, which starts the
//   next B; in FrameWakes A starts the next B and waits a frame instead. Both do the same work per
//   pair and frame (two resumes, one start, one end) apart from the kind of wait.
// - StopAll/1, StopAll/1000 and StopAll/10000: StopAll of one host (4 routines, restarted at once)
//   alone, among 1,000 and among 10,000 hosts of 4 routines each.
//
// Every operator new of the program is counted: "allocs" is the heap allocations per iteration.
// The last lines printed are the ratios of the median times.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_routines && ./build-rel/bench/bench_routines
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "bench/support/Allocations.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Time.h"

namespace {

using namespace engine;

constexpr int kRoutines = 1000;
constexpr int kRoutinesPerHost = 4;

struct Host : Component {};

Host* MakeHost() {
    return GameObject::Create("Host")->AddComponent<Host>();
}

void DestroyHosts(const std::vector<Host*>& hosts) {
    for (Host* h : hosts) DestroyImmediate(&h->GetGameObject());  // stops their routines
    World::Get().EndOfFrame();
}

// The scheduler's part of a frame.
void Frame() {
    Time::BeginFrame(1.0f / 60);
    RoutineScheduler::Get().ResumeReady();
}

Routine CoEveryFrame() {
    for (;;) co_await WaitForFrame{};
}

Routine CoAwait(RoutineHandle target) {
    co_await target;
}

Routine CoOneFrame() {
    co_await WaitForFrame{};
}

Routine CoAwaitEachNext() {
    for (;;) co_await CoOneFrame();
}

Routine CoStartEachNext(Host* host) {
    for (;;) {
        host->StartCoroutine(CoOneFrame());
        co_await WaitForFrame{};
    }
}

// Runs one frame per iteration after a few frames to settle.
void MeasureFrames(benchmark::State& state) {
    for (int i = 0; i < 3; ++i) Frame();
    const size_t before = bench_support::Allocations();
    for (auto _ : state) Frame();
    state.counters["allocs"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(state.iterations());
}

void BM_FrameWaits(benchmark::State& state) {
    Host* host = MakeHost();
    for (int i = 0; i < kRoutines; ++i) host->StartCoroutine(CoEveryFrame());
    MeasureFrames(state);
    DestroyHosts({host});
}

void BM_RoutineWaits(benchmark::State& state) {
    Host* host = MakeHost();
    std::vector<RoutineHandle> targets;
    for (int i = 0; i < kRoutines; ++i) targets.push_back(host->StartCoroutine(CoEveryFrame()));
    for (RoutineHandle t : targets) host->StartCoroutine(CoAwait(t));
    MeasureFrames(state);
    DestroyHosts({host});
}

void BM_FrameWakes(benchmark::State& state) {
    Host* host = MakeHost();
    for (int i = 0; i < kRoutines; ++i) host->StartCoroutine(CoStartEachNext(host));
    MeasureFrames(state);
    DestroyHosts({host});
}

void BM_RoutineWakes(benchmark::State& state) {
    Host* host = MakeHost();
    for (int i = 0; i < kRoutines; ++i) host->StartCoroutine(CoAwaitEachNext());
    MeasureFrames(state);
    DestroyHosts({host});
}

void BM_StopAll(benchmark::State& state) {
    std::vector<Host*> hosts;
    for (int64_t i = 0; i < state.range(0); ++i) {
        hosts.push_back(MakeHost());
        for (int r = 0; r < kRoutinesPerHost; ++r) hosts.back()->StartCoroutine(CoEveryFrame());
    }
    Frame();
    size_t next = 0, stops = 0;
    const size_t before = bench_support::Allocations();
    for (auto _ : state) {
        Host* host = hosts[next];
        next = next + 1 == hosts.size() ? 0 : next + 1;
        RoutineScheduler::Get().StopAll(host->Handle());
        for (int r = 0; r < kRoutinesPerHost; ++r) host->StartCoroutine(CoEveryFrame());
        if (++stops % 256 == 0) {  // a frame now and then drops the ended routines
            state.PauseTiming();
            Frame();
            state.ResumeTiming();
        }
    }
    state.counters["allocs"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(state.iterations());
    DestroyHosts(hosts);
    Frame();
}

BENCHMARK(BM_FrameWaits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutineWaits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWakes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutineWakes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StopAll)->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::Runtime runtime;  // the world, the clock and the scheduler the routines run on
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    // 1 is the aim: a routine wait costs what a frame wait costs, and a StopAll only its own host's routines.
    bench_support::PrintRatio(reporter, "routine waits / frame waits at 1000", "BM_RoutineWaits",
                              "BM_FrameWaits");
    bench_support::PrintRatio(reporter, "routine wakes / frame wakes at 1000", "BM_RoutineWakes",
                              "BM_FrameWakes");
    bench_support::PrintRatio(reporter, "StopAll among 1000 hosts / StopAll of a lone host",
                              "BM_StopAll/1000", "BM_StopAll/1");
    bench_support::PrintRatio(reporter, "StopAll among 10000 hosts / StopAll of a lone host",
                              "BM_StopAll/10000", "BM_StopAll/1");
    benchmark::Shutdown();
    return 0;
}
