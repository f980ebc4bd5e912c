// Start-up of the window build to its first drawn frame, side by side with a bare program: each
// iteration starts a process on SDL's offscreen driver (EGL, Mesa's llvmpipe) and waits for it to end.
// BM_StartScour runs `scour --frames 1` on a fresh data folder (the first run of a new player: the
// preference store is made, the Launch scene loads, one frame is drawn and presented, the run tears
// down). BM_StartScourToTitle runs `scour --frames 3`: the third frame is the first that draws the title
// window (the level has loaded, the title opens fading in, its jingle and the music start). BM_StartBare
// runs this program as the bare peer: SDL window, GL 3.3 core context, one shader,
// a 512x512 texture, clear + one textured quad, swap, glFinish, exit. The last lines are the ratio of
// the medians and their difference in milliseconds.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_startup scour && ./build-rel/bench/bench_startup --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BareQuad.h"
#include "bench/support/RatioReporter.h"

extern char** environ;

namespace {

std::string self;

// Starts the program and waits for it; false when it did not end with 0.
bool RunProcess(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StartScour(benchmark::State& state, const char* frames) {
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("scour-bench-start-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        state.ResumeTiming();
        if (!RunProcess({SCOUR_BINARY, "--data-dir", data.string(), "--frames", frames})) {
            state.SkipWithError("scour --frames N failed");
            break;
        }
        ++n;
    }
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                ("scour-bench-start-" + std::to_string(::getpid())));
}

void BM_StartScour(benchmark::State& state) {
    StartScour(state, "1");
}

void BM_StartScourToTitle(benchmark::State& state) {
    StartScour(state, "3");
}

void BM_StartBare(benchmark::State& state) {
    for (auto _ : state)
        if (!RunProcess({self, "--bare-frame"})) {
            state.SkipWithError("the bare program failed");
            break;
        }
}

BENCHMARK(BM_StartScour)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartScourToTitle)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartBare)->Unit(benchmark::kMillisecond)->Iterations(5);

// The bare peer: the least a program needs to show a textured quad on this kind of context.
int BareFrame() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return 1;
    {
        std::vector<unsigned char> pixels(512 * 512 * 4, 200);
        const bench_support::BareQuad quad(pixels.data());
        quad.Draw(720, 1280);
        SDL_GL_SwapWindow(window);
        glFinish();
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--bare-frame") return BareFrame();
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::unsetenv("DISPLAY");  // the same driver for both, even from a desktop session
    ::unsetenv("WAYLAND_DISPLAY");
    self = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    const double game = reporter.Median("BM_StartScour"), bare = reporter.Median("BM_StartBare");
    const double title = reporter.Median("BM_StartScourToTitle");
    if (game > 0 && bare > 0)
        std::printf("difference: scour start-up - bare start-up = %.0f ms\n", game - bare);
    if (title > 0 && bare > 0)
        std::printf("difference: scour to the first title frame - bare start-up = %.0f ms\n", title - bare);
    bench_support::PrintRatio(reporter, "scour start-up / bare start-up", "BM_StartScour", "BM_StartBare");
    benchmark::Shutdown();
    return 0;
}
