// One frame of the sponge's wipe brush (a 100-pixel disc erased from an opaque stain texture) at 256²,
// 1024² and 2048² pixels, side by side with:
// - the plain method (tests/support/ReferenceWipe.h): all pixels read every wipe, the disc read and
//   written pixel by pixel, the whole texture published;
// - the floor: a bare loop that stamps the disc into a byte array of the same size (a memset per row of
//   the disc, spans computed beforehand), nothing else.
// TextureWiper is measured in the steady state of a run (its texture was already saved by a first
// wipe). Each wipe lands on fresh opaque pixels: after each timed wipe the brush's square is filled
// again from an untouched copy, outside the timed part (manual timing). The last lines are the ratios.
// BM_WiperFoam is the sponge's whole frame of erasing: the same wipe, then the foam it throws
// (SpongeTool::Lather with the foam template's numbers) and the foam's step of its live bubbles.
//
//   cmake -S . -B build-rel-wipe -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel-wipe --target bench_wipe && ./build-rel-wipe/bench/bench_wipe --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/Allocations.h"
#include "bench/support/RatioReporter.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "game/gameplay/SpongeTool.h"
#include "game/gameplay/TextureWiper.h"
#include "tests/support/ReferenceWipe.h"

namespace {

constexpr int BRUSH = 100;
constexpr int HALF = BRUSH / 2;

std::vector<uint8_t> OpaqueBytes(int side) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    for (size_t k = 0; k < rgba.size(); k += 4) {
        rgba[k] = 140;
        rgba[k + 1] = 10;
        rgba[k + 2] = 20;
        rgba[k + 3] = 255;
    }
    return rgba;
}

// Brush places spread over the middle of the texture, visited in turn.
std::vector<engine::Vec2> Places() {
    std::vector<engine::Vec2> out;
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b) out.push_back({0.2f + 0.15f * a, 0.2f + 0.15f * ((a + b) % 5)});
    return out;
}

int Origin(float t, int side) {
    return static_cast<int>(std::floor(t * static_cast<float>(side) - HALF));
}

// Puts the brush square at `uv` back to the untouched pixels.
void Refill(uint8_t* bytes, const std::vector<uint8_t>& pristine, int side, engine::Vec2 uv) {
    const int x0 = std::max(Origin(uv.x, side), 0), y0 = std::max(Origin(uv.y, side), 0);
    const int x1 = std::min(x0 + BRUSH, side), y1 = std::min(y0 + BRUSH, side);
    for (int y = y0; y < y1; ++y) {
        const size_t at = (static_cast<size_t>(y) * side + x0) * 4;
        std::memcpy(bytes + at, pristine.data() + at, static_cast<size_t>(x1 - x0) * 4);
    }
}

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// A stain object with its texture, for the wiper and for the plain method.
struct Stain {
    explicit Stain(int side)
        : pristine(OpaqueBytes(side)),
          texture("Wall", side, side, pristine),
          go(engine::GameObject::Create("Wall")) {
        go->AddComponent<engine::MeshRenderer>()->GetMaterial().SetMainTexture(&texture);
    }
    ~Stain() { engine::DestroyImmediate(go); }
    std::vector<uint8_t> pristine;
    engine::Texture2D texture;
    engine::GameObject* go;
};

// The brush square at `uv` as a rectangle of the texture.
engine::RectInt Square(int side, engine::Vec2 uv) {
    return {Origin(uv.x, side), Origin(uv.y, side), BRUSH, BRUSH};
}

template <class Wipe, class Refilled>
void Run(benchmark::State& state, Stain& stain, Wipe&& wipe, Refilled&& refilled) {
    const int side = static_cast<int>(state.range(0));
    const std::vector<engine::Vec2> places = Places();
    size_t next = 0, allocations = 0;
    int64_t changed = 0;
    for (auto _ : state) {
        const engine::Vec2 uv = places[next++ % places.size()];
        const size_t before = bench_support::Allocations();
        const auto start = std::chrono::steady_clock::now();
        changed += wipe(uv);
        state.SetIterationTime(Seconds(start));
        allocations += bench_support::Allocations() - before;
        Refill(stain.texture.Data(), stain.pristine, side, uv);
        refilled(uv);
        stain.texture.TakeDirtyRegion();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs/wipe"] = static_cast<double>(allocations) / n;
    state.counters["changed/wipe"] = static_cast<double>(changed) / n;
}

// The game's wiper on a stain whose first wipe (which saves the texture) is behind it: `Wipe` gives the
// pixels one more wipe changes, `Rewritten` tells it of a refill made behind its back.
struct PrimedWiper {
    Stain& stain;
    int side;
    scour::TextureWiper wiper;
    int last = 0;
    explicit PrimedWiper(Stain& s) : stain(s), side(s.texture.Width()) {
        wiper.StartRun();
        wiper.Wipe(stain.go->GetTransform(), {0.5f, 0.5f});  // the run's first wipe saves the texture
        Refill(stain.texture.Data(), stain.pristine, side, {0.5f, 0.5f});
        // The refill puts pixels back behind the wiper's back (no Apply): tell it, outside the timing.
        wiper.Rewritten(stain.texture, Square(side, {0.5f, 0.5f}));
        last = wiper.ChangedCount(stain.go->GetTransform());
    }
    int Wipe(engine::Vec2 uv) {
        const int total = wiper.Wipe(stain.go->GetTransform(), uv).changedTotal;
        const int now = total - last;
        last = total;
        return now;
    }
    void Rewritten(engine::Vec2 uv) { wiper.Rewritten(stain.texture, Square(side, uv)); }
};

void BM_Wiper(benchmark::State& state) {
    Stain stain(static_cast<int>(state.range(0)));
    PrimedWiper wiper(stain);
    Run(
        state, stain, [&](engine::Vec2 uv) { return wiper.Wipe(uv); },
        [&](engine::Vec2 uv) { wiper.Rewritten(uv); });
}

constexpr float FRAME = 1.0f / 60;

// The sponge's foam with assets/Prefab/Particle/Foam.json's numbers.
engine::GameObject* FoamObject() {
    engine::GameObject* go = engine::GameObject::Create("Foam");
    auto* foam = go->AddComponent<engine::ParticleSystem>();
    foam->playOnAwake = false;
    foam->loop = false;
    foam->rate = 30;
    foam->lifetime = 0.6f;
    foam->speed = 0.25f;
    foam->spread = 60;
    foam->size = 0.045f;
    foam->endSize = 0.075f;
    foam->gravity = 0.06f;
    foam->maxParticles = 40;
    return go;
}

// The foam's part of a frame of erasing alone: its bubbles and its step.
void BM_FoamOnly(benchmark::State& state) {
    engine::GameObject* go = FoamObject();
    auto* foam = go->GetComponent<engine::ParticleSystem>();
    float carry = 0;
    const std::vector<engine::Vec2> places = Places();
    size_t next = 0;
    for (auto _ : state) {
        const engine::Vec2 uv = places[next++ % places.size()];
        scour::SpongeTool::Lather(*foam, carry, FRAME, engine::Vec3(uv.x, uv.y, 0), engine::Vec3(0, 0, -1));
        foam->Simulate(FRAME);
        benchmark::DoNotOptimize(foam->ParticleCount());
    }
    state.counters["bubbles"] = foam->ParticleCount();
    engine::DestroyImmediate(go);
}

void BM_WiperFoam(benchmark::State& state) {
    Stain stain(static_cast<int>(state.range(0)));
    PrimedWiper wiper(stain);
    engine::GameObject* foamObject = FoamObject();
    auto* foam = foamObject->GetComponent<engine::ParticleSystem>();
    float carry = 0;
    Run(
        state, stain,
        [&](engine::Vec2 uv) {
            const int now = wiper.Wipe(uv);
            if (now > 0)
                scour::SpongeTool::Lather(*foam, carry, FRAME, engine::Vec3(uv.x, uv.y, 0),
                                          engine::Vec3(0, 0, -1));
            foam->Simulate(FRAME);
            benchmark::DoNotOptimize(foam->ParticleCount());
            return now;
        },
        [&](engine::Vec2 uv) { wiper.Rewritten(uv); });
    state.counters["bubbles"] = foam->ParticleCount();
    engine::DestroyImmediate(foamObject);
}

void BM_Plain(benchmark::State& state) {
    Stain stain(static_cast<int>(state.range(0)));
    scour::test::ReferenceWipe reference;
    reference.Wipe(stain.go->GetTransform(), {0.5f, 0.5f});
    Refill(stain.texture.Data(), stain.pristine, static_cast<int>(state.range(0)), {0.5f, 0.5f});
    int last = reference.Wipe(stain.go->GetTransform(), {0.5f, 0.5f}).changedTotal;
    Refill(stain.texture.Data(), stain.pristine, static_cast<int>(state.range(0)), {0.5f, 0.5f});
    Run(
        state, stain,
        [&](engine::Vec2 uv) {
            const int total = reference.Wipe(stain.go->GetTransform(), uv).changedTotal;
            const int now = total - last;
            last = total;
            return now;
        },
        [](engine::Vec2) {});
}

// The disc as row spans, as the floor loop uses them.
struct Span {
    int first, last;
};
std::array<Span, BRUSH> DiscSpans() {
    std::array<Span, BRUSH> spans{};
    for (int j = 0; j < BRUSH; ++j) {
        int r = 0;
        while ((r + 1) * (r + 1) + (j - HALF) * (j - HALF) <= HALF * HALF) ++r;
        spans[j] = {HALF - r, std::min(HALF + r, BRUSH - 1)};
    }
    return spans;
}

void BM_BareStamp(benchmark::State& state) {
    Stain stain(static_cast<int>(state.range(0)));
    const int side = static_cast<int>(state.range(0));
    const std::array<Span, BRUSH> spans = DiscSpans();
    uint8_t* bytes = stain.texture.Data();
    Run(
        state, stain,
        [&](engine::Vec2 uv) {
            const int x0 = Origin(uv.x, side), y0 = Origin(uv.y, side);
            int pixels = 0;
            for (int j = 0; j < BRUSH; ++j) {
                const int n = spans[j].last - spans[j].first + 1;
                std::memset(bytes + (static_cast<size_t>(y0 + j) * side + x0 + spans[j].first) * 4, 0,
                            static_cast<size_t>(n) * 4);
                pixels += n;
            }
            benchmark::ClobberMemory();
            return pixels;
        },
        [](engine::Vec2) {});
}

BENCHMARK(BM_Wiper)->Arg(256)->Arg(1024)->Arg(2048)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WiperFoam)->Arg(256)->Arg(1024)->Arg(2048)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FoamOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plain)->Arg(256)->Arg(1024)->Arg(2048)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareStamp)->Arg(256)->Arg(1024)->Arg(2048)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Runtime runtime;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    for (const char* n : {"256", "1024", "2048"}) {
        const std::string at = std::string(" at ") + n;
        bench_support::PrintRatio(reporter, "plain method / wipe" + at, std::string("BM_Plain/") + n,
                                  std::string("BM_Wiper/") + n);
        bench_support::PrintRatio(reporter, "wipe / bare stamp" + at, std::string("BM_Wiper/") + n,
                                  std::string("BM_BareStamp/") + n);
        bench_support::PrintRatio(reporter, "wipe with foam / wipe" + at, std::string("BM_WiperFoam/") + n,
                                  std::string("BM_Wiper/") + n);
        bench_support::PrintRatio(reporter, "foam alone / wipe" + at, "BM_FoamOnly", std::string("BM_Wiper/") + n);
    }
    benchmark::Shutdown();
    return 0;
}
