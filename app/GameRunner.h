#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct GameOptions {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::string inputScript;
    std::optional<uint32_t> seed;
    std::string traceFile;
    int width = 720;
    int height = 1280;
};

// Loads the first scene and runs frames until a limit, the script or the window ends the run.
int RunGame(const GameOptions& options);

}  // namespace app
