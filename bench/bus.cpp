// The message bus against boost::signals2 and against a straightforward bus that copies its handler
// list on every send, with 1, 10 and 100 handlers. Every operator new of the program is counted, so
// each run reports the heap allocations a send costs ("allocs/send").
//
//   cmake -S . -B build-bus-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bus-rel --target bench_bus && ./build-bus-rel/bench/bench_bus
#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <cstdlib>
#include <new>
#include <unordered_map>
#include <vector>

#include "game/bus/Send.h"

#if defined(__GNUC__) && !defined(__clang__)
// g++ pairs the malloc inside the replaced operator new with the free inside the replaced delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
size_t allocations = 0;  // the bus is single-threaded, and so is this program
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using scour::BroadcastCallBack;
using scour::Payload;
using scour::Send;
using scour::SendType;

struct Receiver {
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

void Report(benchmark::State& state, size_t allocationsBefore, const std::vector<Receiver>& receivers) {
    int64_t total = 0;
    for (const Receiver& r : receivers) total += r.total;
    benchmark::DoNotOptimize(total);
    state.counters["allocs/send"] =
        static_cast<double>(allocations - allocationsBefore) / static_cast<double>(state.iterations());
}

void BM_Send(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<size_t>(state.range(0)));
    for (Receiver& r : receivers)
        Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&Receiver::On>(&r));
    const Payload& payload = TestPayload();
    Send::SendMsg(SendType::GoldChange, payload);  // warm
    const size_t before = allocations;
    for (auto _ : state) Send::SendMsg(SendType::GoldChange, payload);
    Report(state, before, receivers);
    for (Receiver& r : receivers)
        Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&Receiver::On>(&r));
}

void BM_Signals2(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<size_t>(state.range(0)));
    boost::signals2::signal<void(const Payload&)> signal;
    for (Receiver& r : receivers) signal.connect([p = &r](const Payload& objs) { p->On(objs); });
    const Payload& payload = TestPayload();
    signal(payload);
    const size_t before = allocations;
    for (auto _ : state) signal(payload);
    Report(state, before, receivers);
}

void BM_CopyingBus(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<size_t>(state.range(0)));
    CopyingBus bus;
    for (Receiver& r : receivers)
        bus.Register(SendType::GoldChange, BroadcastCallBack::Of<&Receiver::On>(&r));
    const Payload& payload = TestPayload();
    bus.SendMsg(SendType::GoldChange, payload);
    const size_t before = allocations;
    for (auto _ : state) bus.SendMsg(SendType::GoldChange, payload);
    Report(state, before, receivers);
}

BENCHMARK(BM_Send)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Signals2)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_CopyingBus)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
