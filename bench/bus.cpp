// The message bus with 1, 10 and 100 handlers, side by side with: a plain loop over the same handlers
// (a std::vector<BroadcastCallBack> called one after the other: the floor), a straightforward bus that
// copies its handler list on every send, and boost::signals2. The receivers are runtime objects
// (engine::Object), so every send of the bus also checks that each receiver still lives; BM_SendPlain
// is the bus with plain receivers, which it does not check. Every operator new of the program is
// counted, so each run reports the heap bench_support::Allocations() a send costs ("allocs/send"). The last lines are
// the ratios of the medians, as "ratio: <what> = <number>".
//
//   cmake -S . -B build-bus-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bus-rel --target bench_bus && ./build-bus-rel/bench/bench_bus --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/signals2.hpp>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/support/Allocations.h"
#include "bench/support/RatioReporter.h"
#include "engine/object/Object.h"
#include "engine/runtime/Runtime.h"
#include "game/bus/Send.h"

namespace {

using scour::BroadcastCallBack;
using scour::Payload;
using scour::Send;
using scour::SendType;

// A component-like receiver: a runtime object, checked by the bus before each call.
struct Receiver : engine::Object {
    int64_t total = 0;
    void On(const Payload& objs) { total += objs[0].AsInt(); }
};
// The same without the runtime object.
struct PlainReceiver {
    int64_t total = 0;
    void On(const Payload& objs) { total += objs[0].AsInt(); }
};

// The bus as first written: a snapshot copy of the handler list on every send.
class CopyingBus {
  public:
    void Register(SendType type, BroadcastCallBack cb) {
        auto& list = table[type];
        for (const auto& c : list)
            if (c == cb) return;
        list.push_back(cb);
    }
    void SendMsg(SendType type, const Payload& objs) {
        auto it = table.find(type);
        if (it == table.end()) return;
        const std::vector<BroadcastCallBack> snapshot = it->second;
        for (const auto& cb : snapshot) cb(objs);
    }

  private:
    std::unordered_map<SendType, std::vector<BroadcastCallBack>> table;
};

const Payload& TestPayload() {
    static const Payload payload{1};
    return payload;
}

template <class R>
void Report(benchmark::State& state, size_t allocationsBefore, const std::vector<R>& receivers) {
    int64_t total = 0;
    for (const R& r : receivers) total += r.total;
    benchmark::DoNotOptimize(total);
    state.counters["allocs/send"] = static_cast<double>(bench_support::Allocations() - allocationsBefore) /
                                    static_cast<double>(state.iterations());
}

template <class R>
void SendTo(benchmark::State& state) {
    std::vector<R> receivers(static_cast<size_t>(state.range(0)));
    for (R& r : receivers) Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&R::On>(&r));
    const Payload& payload = TestPayload();
    Send::SendMsg(SendType::GoldChange, payload);  // warm
    const size_t before = bench_support::Allocations();
    for (auto _ : state) Send::SendMsg(SendType::GoldChange, payload);
    Report(state, before, receivers);
    for (R& r : receivers) Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&R::On>(&r));
}

void BM_Send(benchmark::State& state) {
    SendTo<Receiver>(state);
}

void BM_SendPlain(benchmark::State& state) {
    SendTo<PlainReceiver>(state);
}

void BM_PlainLoop(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<size_t>(state.range(0)));
    std::vector<BroadcastCallBack> handlers;
    for (Receiver& r : receivers) handlers.push_back(BroadcastCallBack::Of<&Receiver::On>(&r));
    const Payload& payload = TestPayload();
    const size_t before = bench_support::Allocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(handlers.data());
        for (const BroadcastCallBack& cb : handlers) cb(payload);
    }
    Report(state, before, receivers);
}

void BM_CopyingBus(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<size_t>(state.range(0)));
    CopyingBus bus;
    for (Receiver& r : receivers)
        bus.Register(SendType::GoldChange, BroadcastCallBack::Of<&Receiver::On>(&r));
    const Payload& payload = TestPayload();
    bus.SendMsg(SendType::GoldChange, payload);
    const size_t before = bench_support::Allocations();
    for (auto _ : state) bus.SendMsg(SendType::GoldChange, payload);
    Report(state, before, receivers);
}

void BM_Signals2(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<size_t>(state.range(0)));
    boost::signals2::signal<void(const Payload&)> signal;
    for (Receiver& r : receivers) signal.connect([p = &r](const Payload& objs) { p->On(objs); });
    const Payload& payload = TestPayload();
    signal(payload);
    const size_t before = bench_support::Allocations();
    for (auto _ : state) signal(payload);
    Report(state, before, receivers);
}

BENCHMARK(BM_Send)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_SendPlain)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_PlainLoop)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_CopyingBus)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Signals2)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

int main(int argc, char** argv) {
    engine::Runtime runtime;  // the receivers are runtime objects
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    // Above 1: the bus is faster than the peer; below 1 for the plain loop, which is the floor.
    for (const char* n : {"1", "10", "100"}) {
        const std::string at = std::string(" at ") + n;
        const std::string send = std::string("BM_Send/") + n;
        bench_support::PrintRatio(reporter, ("copying bus / Send" + at).c_str(),
                                  std::string("BM_CopyingBus/") + n, send);
        bench_support::PrintRatio(reporter, ("signals2 / Send" + at).c_str(), std::string("BM_Signals2/") + n,
                                  send);
        bench_support::PrintRatio(reporter, ("Send / plain loop" + at).c_str(), send,
                                  std::string("BM_PlainLoop/") + n);
        bench_support::PrintRatio(reporter, ("Send / Send to plain receivers" + at).c_str(), send,
                                  std::string("BM_SendPlain/") + n);
    }
    benchmark::Shutdown();
    return 0;
}
